#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "frame/my_frame.h"
#include "files/in_place_rewrite.h"
#include "files/old_backups.h"
#include "files/parallel_rewrite.h"
#include "language/command.h"
#include "processing/byte_text.h"
#include "processing/example_list.h"
#include "processing/file_commands.h"
#include "processing/file_selection.h"
#include "processing/frame_problem_reporter.h"
#include "processing/kept_backups_notice.h"
#include "processing/old_backups_question.h"
#include "processing/processing_dialog.h"
#include "processing/rewrite_confirmation.h"
#include "processing/run_report.h"
#include "processing/run_report_dialog.h"
#include "program_version.h"
#include "settings/my_file_config.h"

bool MyFrame::BackUpFile(const wxString& path, const wxString& backupPath)
{
    FrameProblemReporter reporter(*this);
    return ::BackUpFile(PathBytes(path), PathBytes(backupPath), reporter);
}

bool MyFrame::TransformFile(const wxString& path)
{
    FrameProblemReporter reporter(*this);
    return TransformFile(path, reporter);
}

bool MyFrame::TransformFile(const wxString& path, ProblemReporter& reporter)
{
    std::vector<std::string> kept;
    FileCommands commands(*command, commandLine->GetValue());
    const bool done = ::TransformFile(PathBytes(path), commands, config->KeepBackupFiles, reporter, kept);
    for (const std::string& backup : kept)
        backupFiles.Add(PathFromBytes(backup));
    return done;
}

void MyFrame::DeleteKeptBackups()
{
    std::vector<std::string> backups;
    backups.reserve(backupFiles.size());
    for (const wxString& backup : backupFiles)
        backups.push_back(PathBytes(backup));
    FrameProblemReporter reporter(*this);
    DeleteBackups(backups, reporter);
    wxLog::FlushActive();
}

namespace {

// Gathers what the file code reports in the selection's order, file by file,
// into the run's report.
class ReportGatherer : public ProblemReporter {
public:
    // File i of the run is file places[i] of the selection, which has
    // `selected` files. The run's files stay untouched until they are done;
    // the files left out of it get no mark.
    ReportGatherer(RunReport& report, const std::vector<std::string>& paths, const std::vector<std::size_t>& places,
                   std::size_t selected)
        : report(report), paths(paths), places(places), marks(selected, FileSelection::RunMark::None)
    {
        for (const std::size_t place : places)
            marks[place] = FileSelection::RunMark::Untouched;
    }

    void FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason) override
    {
        problems.FileError(kind, fileName, reason);
    }
    void Warning(const std::string& text) override { problems.Warning(text); }

    // The reports since the last file belong to file `index`.
    void FileDone(std::size_t index, ParallelRewrite::FileResult result)
    {
        const wxString path = PathFromBytes(paths[index]);
        FileSelection::RunMark& mark = marks[places[index]];
        switch (result) {
        case ParallelRewrite::FileResult::Rewritten:
            mark = FileSelection::RunMark::Rewritten;
            report.AddRewritten();
            if (!problems.Empty())
                report.AddNote(path, problems.Text());
            break;
        case ParallelRewrite::FileResult::Unchanged:
            mark = FileSelection::RunMark::Unchanged;
            report.AddUnchanged();
            if (!problems.Empty())
                report.AddNote(path, problems.Text());
            break;
        case ParallelRewrite::FileResult::Failed:
            mark = FileSelection::RunMark::Failed;
            report.AddFailure(path, problems.Text());
            break;
        case ParallelRewrite::FileResult::Repeated:
            mark = FileSelection::RunMark::None;
            report.AddNote(path, problems.Text());
            break;
        }
        problems = ProblemCollector();
    }

    // Each file's outcome, in the selection's order.
    const std::vector<FileSelection::RunMark>& Marks() const { return marks; }

private:
    RunReport& report;
    const std::vector<std::string>& paths;
    const std::vector<std::size_t>& places;
    std::vector<FileSelection::RunMark> marks;
    ProblemCollector problems;
};

// Marks a run as the frame's run in progress for as long as it lives.
class RunInProgress {
public:
    RunInProgress(ParallelRewrite*& running, ParallelRewrite& run) : running(running) { running = &run; }
    ~RunInProgress() { running = nullptr; }
    RunInProgress(const RunInProgress&) = delete;
    RunInProgress& operator=(const RunInProgress&) = delete;

private:
    ParallelRewrite*& running;
};

// Runs the rewrite in worker threads behind the modal progress dialog, which
// hands the reports on in the selection's order. Whatever ends the dialog,
// the run is over when this returns; true when it stopped before its end.
bool RunWithProgress(wxWindow* parent, ParallelRewrite& run, ReportGatherer& gatherer)
{
    const ParallelRewrite::FileDone fileDone = [&](std::size_t index, ParallelRewrite::FileResult result) {
        gatherer.FileDone(index, result);
    };
    bool cancelled = false;
    {
        ProcessingDialog dialog(parent, run, gatherer, fileDone);
        dialog.ShowModal();
        cancelled = dialog.Cancelled();
    }
    if (!run.Over()) {
        run.Stop();
        cancelled = true;
    }
    while (!run.Over())
        run.HandOn(gatherer, std::chrono::milliseconds(50), fileDone);
    return cancelled && run.Untouched() > 0;
}

}  // namespace

// The character where the command went wrong is selected (positions count
// characters); at the end of the command, where something is missing, the
// cursor stands there.
void MyFrame::MarkSyntaxError(const SyntaxError& error)
{
    const long at = static_cast<long>(error.position);
    commandLine->SetFocus();
    if (at < commandLine->GetLastPosition())
        commandLine->SetSelection(at, at + 1);
    else
        commandLine->SetInsertionPoint(at);
}

void MyFrame::OnStartProcessing(wxCommandEvent&)
{
    const std::string text = Utf8Bytes(commandLine->GetValue());
    if (!command->Parse(text)) {
        const SyntaxError error = command->Error();
        SetStatusText(SyntaxErrorText(error));
        wxMessageBox(SyntaxErrorBoxText(error), program::Name, wxOK | wxICON_INFORMATION, this);
        MarkSyntaxError(error);
        return;
    }
    RememberCommand();
    std::vector<std::string> paths;
    for (const wxString& path : files->Paths())
        paths.push_back(PathBytes(path));
    std::vector<std::size_t> places(paths.size());
    for (std::size_t place = 0; place < places.size(); ++place)
        places[place] = place;
    // Files whose backup name is taken (by the backups of an earlier run,
    // most likely) cannot keep a backup: the user chooses what happens.
    const std::vector<OldBackup> old =
        config->KeepBackupFiles ? FindOldBackups(paths, *processingSystem) : std::vector<OldBackup>();
    if (!old.empty()) {
        wxArrayString named;
        for (const OldBackup& backup : old)
            named.Add(PathFromBytes(paths[backup.index]));
        switch (AskAboutOldBackups(this, named, paths.size())) {
        case OldBackupsAnswer::Cancel:
            return;
        case OldBackupsAnswer::DeleteOldBackups: {
            FrameProblemReporter reporter(*this);
            for (const std::string& deleted : DeleteOldBackups(old, reporter, *processingSystem)) {
                const int kept = backupFiles.Index(PathFromBytes(deleted), true, true);
                if (kept != wxNOT_FOUND)
                    backupFiles.RemoveAt(static_cast<size_t>(kept));
            }
            break;
        }
        case OldBackupsAnswer::LeaveFilesOut:
            places.clear();
            for (std::size_t place = 0, next = 0; place < paths.size(); ++place) {
                if (next < old.size() && old[next].index == place)
                    ++next;
                else
                    places.push_back(place);
            }
            paths = WithoutOldBackups(paths, old);
            break;
        }
    } else if (config->AskBeforeRewriting &&
               !ConfirmRewrite(this, files->Count(), config->KeepBackupFiles, config->AskBeforeRewriting)) {
        return;
    }
    ParallelRewrite::Settings settings;
    settings.commandText = text;
    settings.keepLineIfNoMatch = command->KeepLineIfNoMatch();
    settings.keepBackups = config->KeepBackupFiles;
    settings.workers = processingWorkers;
    // The workers fill every core; the window's thread and the display server
    // must still get the processor at once to repaint (bench/gui-responsiveness.sh:
    // at equal priority a repaint waited up to 400 ms, mostly as the dialog showed).
    settings.workerNiceness = 5;
    // The characters preference, as the preview and lnw take it.
    const Characters characters = command->GetCharacters();
    settings.prepare = [characters](Command& own) { own.SetCharacters(characters); };
    // Each worker chooses, file by file, between its own UTF-8 and Latin-1 commands.
    const wxString typed = commandLine->GetValue();
    settings.choiceFor = [typed](Command& parsed) { return std::unique_ptr<CommandChoice>(new FileCommands(parsed, typed)); };
    // A run never rewrites a file twice, even should two names of the
    // selection have come to name one file since they were chosen.
    ParallelRewrite run(paths, settings, *processingSystem);
    RunReport report;
    report.SetLeftOut(files->Count() - paths.size());
    ReportGatherer gatherer(report, paths, places, files->Count());
    bool stoppedEarly = false;
    {
        RunInProgress inProgress(runningProcessing, run);
        stoppedEarly = RunWithProgress(this, run, gatherer);
    }
    if (stoppedEarly)
        report.SetUntouched(run.Untouched());

    for (const std::string& backup : run.KeptBackups())
        backupFiles.Add(PathFromBytes(backup));
    // A run that rewrote nothing leaves the last run's undo as it was.
    if (run.Rewritten() > 0)
        lastRun = run.RewrittenFiles();
    if (closeAfterRun) {
        Close(true);
        return;
    }
    files->MarkRun(gatherer.Marks());
    FilesWritten();
    ReloadExample();
    wxLog::FlushActive();
    if (report.Entries().empty()) {
        wxMessageBox(report.Headline(), program::Name, wxOK | wxICON_INFORMATION, this);
        return;
    }
    RunReportDialog dialog(this, report);
    dialog.ShowModal();
}

wxString MyFrame::ExitNotice() const
{
    if (config->DeleteBackupFilesAfterProgramExit)
        return wxString();
    // The user may have deleted some already, and a name kept twice is one backup.
    std::set<wxString> seen;
    wxArrayString kept;
    for (const wxString& backup : backupFiles) {
        if (seen.insert(backup).second && wxFileName::FileExists(backup))
            kept.Add(backup);
    }
    return KeptBackupsNotice(kept);
}

// Whatever closes the frame during a run (a fatal report does so from any
// event the progress dialog's loop hands on), the frame stays until the run
// is over: stopped now, the files in progress finished, and the close made
// again by Start processing once its dialog is gone.
void MyFrame::OnClose(wxCloseEvent& event)
{
    if (!runningProcessing) {
        const wxString notice = ExitNotice();
        if (!notice.empty())
            wxMessageBox(notice, program::Name, wxOK | wxICON_INFORMATION, this);
        event.Skip();
        return;
    }
    closeAfterRun = true;
    runningProcessing->Stop();
    if (event.CanVeto())
        event.Veto();
}
