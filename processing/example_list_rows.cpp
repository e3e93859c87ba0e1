// How the rows of an example list follow a file that is still being looked
// through, is cut shorter meanwhile, or has more lines than the list holds.

#include <algorithm>

#include "frame/exception_hook.h"
#include "frame/my_frame.h"
#include "processing/example_list.h"

namespace {

// How often lines found in the background are taken in, and how often a
// mapped file is looked at afterwards: whether it was cut shorter or written.
const int kGrowMilliseconds = 250;
const int kWatchMilliseconds = 1000;

}  // namespace

void ExampleList::TakeExample(PreviewLines&& lines)
{
    preview.TakeExample(std::move(lines));
    if (!preview.LineCountKnown() || preview.Lines().CheckingRest())
        growTimer.Start(kGrowMilliseconds);
    else if (preview.Lines().IsMapped())
        growTimer.Start(kWatchMilliseconds);
}

// A mapped file cut shorter reads as NUL bytes where its lines were, and
// one written since no longer splits into lines where they were found: the
// frame reads it again.
void ExampleList::OnGrowTimer(wxTimerEvent&)
{
    if (preview.Lines().Stale()) {
        growTimer.Stop();
        if (MyFrame* frame = dynamic_cast<MyFrame*>(wxGetTopLevelParent(this)))
            frame->CallAfter([frame] { RunUnderExceptionHook([frame] { frame->ReloadExample(); }); });
        return;
    }
    const bool checking = preview.Lines().CheckingRest();
    const ExamplePreview::Growth growth = preview.Grow();
    if (!preview.Lines().IsMapped() && !checking)
        growTimer.Stop();  // lines read whole: nothing more to follow
    else if (preview.LineCountKnown() && !checking && growTimer.GetInterval() != kWatchMilliseconds)
        growTimer.Start(kWatchMilliseconds);
    if (showsNoLines)
        return;
    if (growth.lines || growth.encoding) {
        SetItemCount(static_cast<long>(preview.RowCount()));
        FitLineColumn();
    }
    if (growth.lines || growth.encoding)
        Refresh();
    if (pendingLine != kNoLine && (pendingLine < preview.Window().LineCount() || preview.LineCountKnown()))
        GoToLineWhenFound(pendingLine);
    ShowStatus();
}

void ExampleList::GoToLineWhenFound(std::uint64_t line)
{
    const std::uint64_t found = preview.Window().LineCount();
    pendingLine = kNoLine;
    if (line < found) {
        GoToLine(line);
        return;
    }
    if (!preview.LineCountKnown())
        pendingLine = line;
    else if (found > 0)
        GoToLine(found - 1);
}

void ExampleList::GoToLine(std::uint64_t line)
{
    if (preview.RowCount() == 0)
        return;
    const std::uint64_t first = preview.Window().First();
    const long row = static_cast<long>(preview.ShowLine(line));
    if (preview.Window().First() != first)
        Refresh();
    SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    EnsureVisible(row);
    Focus(row);
    Select(row);
    ShowStatus();
}

// Home and End go to the file's first and last lines, which need not have rows.
void ExampleList::OnRowsKeyDown(wxKeyEvent& event)
{
    const RowWindow& window = preview.Window();
    const int key = event.GetKeyCode();
    if (!window.Limited() || preview.FiltersRows() || showsNoLines ||
        (key != WXK_HOME && key != WXK_END && key != WXK_NUMPAD_HOME && key != WXK_NUMPAD_END)) {
        event.Skip();
        return;
    }
    GoToLine(key == WXK_HOME || key == WXK_NUMPAD_HOME ? 0 : window.LineCount() - 1);
}

void ExampleList::FollowScrolling()
{
    const RowWindow& window = preview.Window();
    if (!window.Limited() || preview.FiltersRows() || showsNoLines || GetItemCount() == 0)
        return;
    const long top = GetTopItem();
    const long page = std::max(1, GetCountPerPage());
    const bool nearStart = top < page && window.First() > 0;
    const bool nearEnd = static_cast<std::uint64_t>(top + 2 * page) >= window.Rows() &&
                         window.First() + window.Rows() < window.LineCount();
    if (nearStart || nearEnd)
        MoveRowsKeepingTopLine(window.LineOfRow(static_cast<std::uint64_t>(top)));
}

// The rows move so that the line at the top lies in their middle, and the
// list scrolls along: what is seen stays as it was, and the focus stays on
// its line.
void ExampleList::MoveRowsKeepingTopLine(std::uint64_t topLine)
{
    const RowWindow& window = preview.Window();
    const long focused = GetFocusedItem();
    const std::uint64_t focusedLine = focused >= 0 ? window.LineOfRow(static_cast<std::uint64_t>(focused)) : 0;
    const bool selected = focused >= 0 && IsSelected(focused);
    SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    preview.CentreOn(topLine);
    const long top = static_cast<long>(topLine - window.First());
    const long page = std::max(1, GetCountPerPage());
    // EnsureVisible brings a row in at whichever edge is nearer: the row a
    // page below first, then the top row itself, leaves the top row at the top.
    EnsureVisible(std::min<long>(top + page - 1, GetItemCount() - 1));
    EnsureVisible(top);
    if (focused >= 0 && focusedLine >= window.First() && focusedLine < window.First() + window.Rows()) {
        const long row = static_cast<long>(focusedLine - window.First());
        SetItemState(row, wxLIST_STATE_FOCUSED | (selected ? wxLIST_STATE_SELECTED : 0),
                     wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    }
    Refresh();
    ShowStatus();
}

