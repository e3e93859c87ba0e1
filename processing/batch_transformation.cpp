#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "frame/my_frame.h"
#include "files/in_place_rewrite.h"
#include "language/command.h"
#include "processing/byte_text.h"
#include "processing/example_list.h"
#include "processing/file_commands.h"
#include "processing/file_selection.h"
#include "processing/frame_problem_reporter.h"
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

void MyFrame::OnStartProcessing(wxCommandEvent&)
{
    if (!command->Parse(Utf8Bytes(commandLine->GetValue()))) {
        const SyntaxError error = command->Error();
        SetStatusText(SyntaxErrorText(error));
        wxMessageBox("Syntax error. Unable to continue.", program::Name, wxOK | wxICON_INFORMATION, this);
        // The cursor goes where the command went wrong (positions count characters).
        commandLine->SetFocus();
        commandLine->SetInsertionPoint(static_cast<long>(error.position));
        return;
    }
    if (config->AskBeforeRewriting &&
        !ConfirmRewrite(this, files->Count(), config->KeepBackupFiles, config->AskBeforeRewriting))
        return;
    // One run never rewrites a file twice, even should two names of the
    // selection have come to name one file since they were chosen.
    RunReport report;
    FileCommands commands(*command, commandLine->GetValue());
    RewriteRun run(commands, config->KeepBackupFiles);
    for (const wxString& path : wxArrayString(files->Paths())) {
        ProblemCollector problems;
        switch (run.Rewrite(PathBytes(path), problems)) {
        case RewriteRun::Result::Rewritten:
            report.AddRewritten();
            if (!problems.Empty())
                report.AddNote(path, problems.Text());
            break;
        case RewriteRun::Result::Failed:
            report.AddFailure(path, problems.Text());
            break;
        case RewriteRun::Result::Repeated:
            report.AddNote(path, problems.Text());
            break;
        }
    }
    for (const std::string& backup : run.KeptBackups())
        backupFiles.Add(PathFromBytes(backup));
    ReloadExample();
    wxLog::FlushActive();
    if (report.Entries().empty()) {
        wxMessageBox(wxString::FromUTF8(ProcessingSummary(0, report.Total())), program::Name,
                     wxOK | wxICON_INFORMATION, this);
        return;
    }
    RunReportDialog dialog(this, report);
    dialog.ShowModal();
}
