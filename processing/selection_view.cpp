/*
 * Scans the selected files in the background for what a command changes, and feeds the results to
 * the lists and labels given to Attach. While a scan is wanted, new files, written files or
 * another command lead to Restart, which retires the running scan, empties the results and starts
 * a new one. The timer then calls Tick, which moves finished results into changes and refreshes
 * what is shown. Cancelled scans stay in retired until idle, so the window need not wait for them.
 * The file list reads its cells back through FilePath, ChangedLines and State.
 */
#include "processing/selection_view.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/stattext.h>

#include "files/change_totals.h"
#include "files/parallel_run.h"
#include "processing/all_changes_list.h"
#include "processing/byte_text.h"
#include "processing/file_selection.h"
#include "processing/previewed_line.h"

namespace {

// Rows stream in at this pace: soon enough to look immediate.
const int kTickMilliseconds = 40;
// A list sorted by counts or states is sorted again this often while they come.
const unsigned kTicksBetweenSorts = 12;

wxString Grouped(std::uint64_t number)
{
    return wxString::FromUTF8(GroupedNumber(number));
}

// "1 file", "2,500 files".
wxString CountOfFiles(std::size_t count)
{
    return Grouped(count) + (count == 1 ? " file" : " files");
}

}  // namespace

SelectionView::SelectionView(const FileSelection& files) : files(files), timer(this)
{
    // Bound by the timer's id, so events of other timers do not come here.
    Bind(wxEVT_TIMER, &SelectionView::OnTimer, this, timer.GetId());
}

SelectionView::~SelectionView()
{
    // Every scan, current or retired, is told to stop before the members are destroyed.
    timer.Stop();
    if (scan)
        scan->Cancel();
    for (auto& old : retired)
        old->Cancel();
}

// Each of the four may be null; whatever is null is passed over by the updates.
void SelectionView::Attach(SelectionList* shownList, wxStaticText* shownSummary, AllChangesList* shownChanges,
                           wxStaticText* shownTotal)
{
    list = shownList;
    summary = shownSummary;
    changesList = shownChanges;
    total = shownTotal;
    if (list)
        list->Rebuild();
    ShowSummary();
    ShowTotals();
}

void SelectionView::ScanFor(const Scan& next)
{
    // Asking again for the scan already wanted does not start it over and lose its progress.
    if (scanWanted && stopped.empty() && next == wanted)
        return;
    wanted = next;
    scanWanted = true;
    // TotalText shows this reason in place of the figures for as long as it is not empty.
    stopped.clear();
    Restart();
}

void SelectionView::StopScanning(const wxString& why)
{
    if (!scanWanted && stopped == why)
        return;
    scanWanted = false;
    stopped = why;
    // Retired before the results are emptied: Tick takes results only from scan, so nothing of the
    // old one can reach the new table.
    Retire();
    ForgetChanges();
    if (changesList)
        changesList->RowsChanged();
    if (list)
        list->FactsChanged();
    ShowTotals();
}

void SelectionView::FilesChanged(const wxString& walkNote)
{
    note = walkNote;
    // Must be dropped here, because Restart compares only the number of paths and would miss other
    // files of the same count.
    paths.reset();
    if (list)
        list->Rebuild();
    ShowSummary();
    if (scanWanted)
        Restart();
    else
        StopScanning(stopped);
}

void SelectionView::FilesWritten()
{
    // The files' contents differ from what was scanned, so the counts are made anew; the paths are
    // used again.
    if (scanWanted)
        Restart();
}

void SelectionView::SetFilter(const wxString& text)
{
    if (list)
        list->SetFilter(text);
    // After the list has been filtered, since the summary names its row count.
    ShowSummary();
}

void SelectionView::MarkCurrent(int file)
{
    // A negative number means no file, and leaves the list's selection as it is.
    if (list && file >= 0)
        list->MarkCurrent(static_cast<std::size_t>(file));
}

void SelectionView::Retire()
{
    if (!scan)
        return;
    // Only cancelled, not destroyed: its workers may be in the middle of a file. Tick lets go of
    // it once it is idle. The move leaves scan null.
    scan->Cancel();
    retired.push_back(std::move(scan));
}

void SelectionView::ForgetChanges()
{
    // The old results are moved out whole, so Start must follow before changes is used again,
    // sized for the present number of files.
    release.Release(std::make_unique<AllChanges>(std::move(changes)));
    changes.Start(files.Count());
}

void SelectionView::Restart()
{
    Retire();
    ForgetChanges();
    // Converted once and shared by later scans. A new vector is filled rather than the old one
    // altered, as a retired scan was given that one and may still be at work.
    if (!paths || paths->size() != files.Count()) {
        auto bytes = std::make_shared<std::vector<std::string>>();
        bytes->reserve(files.Count());
        for (const wxString& path : files.Paths())
            bytes->push_back(PathBytes(path));
        paths = std::move(bytes);
    }
    ChangeScan::Settings settings;
    settings.commandText = wanted.text;
    settings.keepLineIfNoMatch = wanted.keepLineIfNoMatch;
    settings.characters = wanted.characters;
    settings.choiceFor = wanted.choiceFor;
    settings.workers = ParallelRun::DefaultWorkers();
    // The window's thread must get the processor at once to take keys.
    settings.workerNiceness = 5;
    settings.longestLine = kLongestPreviewedLine;
    scan = std::make_unique<ChangeScan>(paths, settings);
    if (changesList)
        changesList->RowsChanged();
    if (list)
        list->FactsChanged();
    ShowTotals();
    // Needed at each restart, as Tick stops the timer when nothing is left to do.
    timer.Start(kTickMilliseconds);
}

void SelectionView::Tick()
{
    // A scan whose workers are done waits for nothing as it goes.
    const auto idle = std::stable_partition(retired.begin(), retired.end(), [](const auto& old) { return !old->Idle(); });
    // The partition put the busy scans first; the idle ones from here to the end are handed over,
    // and their emptied pointers are then erased.
    for (auto old = idle; old != retired.end(); ++old)
        release.Release(std::move(*old));
    retired.erase(idle, retired.end());
    if (scan) {
        // Compared after the hand-over, so a tick that brought nothing repaints nothing while the
        // scan goes on.
        const std::size_t before = changes.FilesDone();
        scan->HandOn([this](std::size_t index, ChangeScan::FileChanges&& found) {
            changes.Add(index, std::move(found));
        });
        const bool over = scan->Over();
        if (changes.FilesDone() != before || over) {
            if (changesList)
                changesList->RowsChanged();
            // The end of the scan always refreshes the list, so the last results are not left
            // waiting for a twelfth tick. Before that, with results at every tick, it happens each
            // 12 * 40 = 480 ms.
            if (list && (over || ++ticks % kTicksBetweenSorts == 0))
                list->FactsChanged();
            ShowTotals();
        }
    }
    // Runs on while a retired scan is still busy, because only Tick releases it.
    if (!Scanning() && retired.empty())
        timer.Stop();
}

void SelectionView::OnTimer(wxTimerEvent&)
{
    Tick();
}

wxString SelectionView::TotalText() const
{
    if (!stopped.empty())
        return stopped;
    if (!scanWanted)
        return wxString();
    const std::size_t count = files.Count();
    wxString text;
    // During the scan the total covers the files done so far; afterwards it speaks of the whole
    // selection.
    if (Scanning())
        text = wxString::Format("Looking through %s of %s files: %s", Grouped(changes.FilesDone()), Grouped(count),
                                wxString::FromUTF8(ChangeTotalText(changes.TotalLines(), changes.FilesWithChanges(),
                                                                   changes.FilesDone())));
    else
        text = wxString::FromUTF8(ChangeTotalText(changes.TotalLines(), changes.FilesWithChanges(), count));
    text += ".";
    const std::size_t unreadable = changes.FilesUnreadable();
    const std::size_t refused = changes.FilesRefused();
    const std::size_t tooLong = changes.FilesTooLong();
    if (unreadable > 0)
        text += " " + CountOfFiles(unreadable) + " could not be read.";
    if (refused > 0)
        text += " " + CountOfFiles(refused) + " left alone (Latin-1 lacks a character of the command).";
    if (tooLong > 0)
        text += " " + CountOfFiles(tooLong) + (tooLong == 1 ? " has" : " have") + " a line too long to preview.";
    // With 5,000 lines in total and 1,000 not listed, this says the first 4,000 are listed.
    if (changes.LinesNotListed() > 0)
        text += " The first " + Grouped(changes.TotalLines() - changes.LinesNotListed()) + " lines are listed.";
    return text;
}

void SelectionView::ShowTotals()
{
    if (!total)
        return;
    const wxString text = TotalText();
    // Leaves an unchanged label alone, which spares a repaint.
    if (total->GetLabel() == text)
        return;
    // Cut at the pane's edge when it is narrow: the tooltip says it whole.
    total->SetLabel(text);
    total->SetToolTip(text);
}

void SelectionView::ShowSummary()
{
    if (!summary)
        return;
    const std::size_t count = files.Count();
    wxString text = CountOfFiles(count);
    // The rows are counted only when the filter hides some, as in "2,500 files, 12 shown."
    if (list && static_cast<std::size_t>(list->RowCount()) != count)
        text += ", " + Grouped(static_cast<std::uint64_t>(list->RowCount())) + " shown";
    text += ".";
    if (!note.empty())
        text += " " + note;
    summary->SetLabel(text);
    summary->SetToolTip(text);
}

std::size_t SelectionView::FileCount() const
{
    return files.Count();
}

const wxString& SelectionView::FilePath(std::size_t file) const
{
    return files.Path(file);
}

std::int64_t SelectionView::ChangedLines(std::size_t file) const
{
    return changes.ChangedLines(file);
}

wxString SelectionView::State(std::size_t file) const
{
    // What a run did to the file comes before what the scan found: a rewritten file stays
    // "rewritten" even if the new scan finds nothing to change. Only without a mark does the scan
    // decide.
    switch (files.MarkOf(file)) {
    case FileSelection::RunMark::Rewritten:
        return "rewritten";
    case FileSelection::RunMark::Unchanged:
        return "unchanged";
    case FileSelection::RunMark::Failed:
        return "failed";
    case FileSelection::RunMark::Untouched:
        return "skipped";
    case FileSelection::RunMark::None:
        break;
    }
    switch (changes.StateOf(file)) {
    case AllChanges::FileState::Done:
        // A scanned file without changed lines gets the same word as one a run left unchanged, so
        // sorting by state puts them together.
        return changes.ChangedLines(file) > 0 ? "changes" : "unchanged";
    case AllChanges::FileState::Unreadable:
        return "failed";
    case AllChanges::FileState::Refused:
        return "skipped";
    case AllChanges::FileState::TooLong:
        return "too long";
    case AllChanges::FileState::Unknown:
        break;
    }
    // Neither run nor scan has reached the file; the empty text sorts first when ascending.
    return wxString();
}
