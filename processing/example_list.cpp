#include "processing/example_list.h"

#include <algorithm>
#include <new>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/statusbr.h>

#include "frame/exception_hook.h"
#include "processing/preview_wording.h"
#include "processing/tool_tip.h"

namespace {

const int kMinimumFittedWidth = 40;
// Room beside a column's text, as the list itself leaves it.
const int kColumnPadding = 16;
// What a row that the command changes shows after its number.
const wxString kChangedMark = L" \u25cf";
const wxString kUnchangedMark = "  ";
const wxString kNewHeading = "New content";
const wxString kPendingHeading = "New content (press Enter to apply the changed command)";
const wxString kNoLinesText = L"No lines shown: Preferences \u2192 \u201cNo lines (no preview)\u201d";
// The line ends named in the status bar are those of the first lines.
const std::uint64_t kSurveyedLines = 10000;
// A slice of idle time for counting changed rows: short enough for typing.
const std::chrono::milliseconds kCountingSlice(15);
// What a keystroke spends on counting before the rows are painted: enough
// for a file of usual size, little beside the painting for a longer one.
const std::chrono::milliseconds kCountingOnKeystroke(5);

// A tint of the selection colour, light enough to read the text on.
wxColour ChangedRowColour()
{
    const wxColour base = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    const wxColour tint = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    auto mix = [](unsigned char from, unsigned char to) {
        return static_cast<unsigned char>(from + (to - from) * 22 / 100);
    };
    return wxColour(mix(base.Red(), tint.Red()), mix(base.Green(), tint.Green()),
                    mix(base.Blue(), tint.Blue()));
}

std::size_t Digits(std::uint64_t number)
{
    std::size_t digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

} // namespace

ExampleList::ExampleList(wxWindow* parent)
    : wxListView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL), growTimer(this)
{
    // Indentation and spaces show only where every character is as wide as another.
    SetFont(wxFontInfo(GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE));
    changedAttr.SetBackgroundColour(ChangedRowColour());
    Bind(wxEVT_LIST_COL_END_DRAG, &ExampleList::OnColumnDragged, this);
    Bind(wxEVT_IDLE, &ExampleList::OnIdle, this);
    Bind(wxEVT_TIMER, &ExampleList::OnGrowTimer, this, growTimer.GetId());
    // The rows are painted by a child window of the list, below another for
    // the headings.
    for (wxWindow* child : GetChildren()) {
        child->Bind(wxEVT_MOTION, &ExampleList::OnMouseMotion, this);
        child->Bind(wxEVT_SIZE, &ExampleList::OnRowsSize, this);
        child->Bind(wxEVT_KEY_DOWN, &ExampleList::OnRowsKeyDown, this);
    }
}

void ExampleList::SetUpColumns(int firstWidth, int secondWidth, int currentPageWidth)
{
    AssignImageList(new wxImageList(16, 16, true, 1), wxIMAGE_LIST_SMALL);
    InsertColumn(LineColumn, "Line", wxLIST_FORMAT_LEFT);
    InsertColumn(OldColumn, "Old content", wxLIST_FORMAT_LEFT);
    InsertColumn(NewColumn, kNewHeading, wxLIST_FORMAT_LEFT);
    FitLineColumn();
    if (firstWidth != -1 && secondWidth != -1) {
        SetColumnWidth(OldColumn, firstWidth);
        SetColumnWidth(NewColumn, secondWidth);
        return;
    }
    const int half = std::max(0, currentPageWidth - GetColumnWidth(LineColumn)) / 2;
    SetColumnWidth(OldColumn, half);
    SetColumnWidth(NewColumn, half);
    // The page may not be laid out yet, or the window may grow later: narrow
    // columns would cut lines short beside empty space.
    columnsFollowWidth = true;
}

void ExampleList::LetGoOfExample(bool keepShowing)
{
    preview.LetGoOfExample(keepShowing);
    if (keepShowing)
        return;
    growTimer.Stop();
    ShowRowCount(0);
}

void ExampleList::ShowLines()
{
    syntaxError.clear();
    preview.ShowOldOnly();
    shownCommand.clear();
    commandPending = false;
    ShowRowCount(static_cast<long>(preview.RowCount()));
}

void ExampleList::ShowTransformation(const std::string& text, bool keepLineIfNoMatch, Characters characters)
{
    syntaxError.clear();
    preview.ShowTransformation(text, keepLineIfNoMatch, characters);
    // A file of usual size is counted at once; a longer one on in idle time.
    preview.Count().Advance(kCountingOnKeystroke);
    NoteCommandText(shownCommand = text);
    FollowChangedRows();
    Refresh();
}

void ExampleList::ShowChangedOnly(bool on)
{
    if (on == preview.ChangedOnly())
        return;
    const long focused = GetFocusedItem();
    const bool hadLine = focused >= 0 && static_cast<std::size_t>(focused) < preview.RowCount() && !showsNoLines;
    const std::uint64_t focusedLine = hadLine ? preview.LineOfRow(static_cast<std::size_t>(focused)) : 0;
    preview.ShowChangedOnly(on);
    if (preview.FiltersRows())
        preview.Count().Advance(kCountingOnKeystroke);
    if (showsNoLines)
        return;
    SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    ShowRowCount(static_cast<long>(preview.RowCount()));
    if (hadLine && preview.RowCount() > 0)
        GoToLine(focusedLine);
}

// Showing changed lines only, the rows are those counted so far.
void ExampleList::FollowChangedRows()
{
    if (showsNoLines || !preview.FiltersRows() || GetItemCount() == static_cast<long>(preview.RowCount()))
        return;
    SetItemCount(static_cast<long>(preview.RowCount()));
    FitLineColumn();
    Refresh();
}

wxString SyntaxErrorText(const SyntaxError& error)
{
    return wxString::Format("Syntax error at character %zu: ", error.position + 1) +
           wxString::FromUTF8(error.reason);
}

wxString SyntaxErrorBoxText(const SyntaxError& error)
{
    return wxString::Format("Syntax error. Unable to continue.\n\nAt character %zu: ", error.position + 1) +
           wxString::FromUTF8(error.reason) + ".";
}

void ExampleList::ShowSyntaxError(const std::string& text, const SyntaxError& error)
{
    syntaxError = SyntaxErrorText(error);
    preview.ShowSyntaxError();
    NoteCommandText(shownCommand = text);
    Refresh();
}

void ExampleList::ShowNoLines()
{
    preview.LetGoOfExample(false);
    shownCommand.clear();
    commandPending = false;
    showsNoLines = true;
    SetItemCount(1);
    SetNewColumnHeading();
    FitLineColumn();
    FitColumns();
    ShowStatus();
    Refresh();
}

void ExampleList::NoteCommandText(const std::string& text)
{
    commandPending = !showsNoLines && text != shownCommand;
    SetNewColumnHeading();
    ShowStatus();
}

void ExampleList::ShowRowCount(long count)
{
    showsNoLines = false;
    SetItemCount(count);
    SetNewColumnHeading();
    FitLineColumn();
    FitColumns();
    ShowStatus();
    Refresh();
}

void ExampleList::FitLineColumn()
{
    if (GetColumnCount() <= LineColumn)
        return;
    const wxString widest = wxString('0', Digits(preview.Window().LineCount())) + kChangedMark;
    const int width = std::max(GetTextExtent(widest).GetWidth(), GetTextExtent("Line").GetWidth()) + kColumnPadding;
    if (width == GetColumnWidth(LineColumn))
        return;
    SetColumnWidth(LineColumn, width);
    FitColumns();
}

void ExampleList::SetNewColumnHeading()
{
    if (GetColumnCount() <= NewColumn)
        return;
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    GetColumn(NewColumn, heading);
    const wxString wanted = commandPending ? kPendingHeading : kNewHeading;
    if (heading.GetText() == wanted)
        return;
    heading.SetText(wanted);
    SetColumn(NewColumn, heading);
}

PreviewState ExampleList::StatusState() const
{
    PreviewState state;
    state.showsNoLines = showsNoLines;
    state.commandPending = commandPending;
    state.transformed = preview.ShowsTransformation();
    const RowWindow& window = preview.Window();
    // The changed lines are counted as the lines are found, ahead of the
    // rows' window: the figures are all taken from the lines found, and
    // whether that is all of them before how many they are.
    state.linesKnown = preview.LineCountKnown();
    state.lines = preview.Lines().Count();
    state.counted = preview.Count().Counted();
    state.changed = preview.Count().Changed();
    state.tooLong = preview.Count().TooLong();
    state.firstShown = window.First();
    state.shownRows = window.Rows();
    state.rowLimit = preview.FiltersRows() ? 0 : window.RowLimit();
    state.changedOnly = preview.FiltersRows();
    state.changedRowsCut = preview.ChangedRowsCut();
    return state;
}

wxString ExampleList::StatusText(const PreviewState& state) const
{
    if (!syntaxError.empty() && !commandPending && !showsNoLines)
        return syntaxError;
    if (!commandPending && !showsNoLines && !preview.RefusalNote().empty())
        return preview.RefusalNote() + " (the file is not UTF-8)";
    return PreviewStatusText(state);
}

wxString ExampleList::FileFactsText()
{
    const std::uint64_t found = preview.Window().LineCount();
    if (found != surveyed && surveyed < kSurveyedLines) {
        lineEnds = SurveyLineEnds(preview.Lines(), kSurveyedLines);
        surveyed = found;
    }
    const wxString ends = LineEndsName(lineEnds);
    return (ends.empty() ? wxString() : ends + ", ") + preview.EncodingName();
}

// The first field says how many rows change; a second one, there only while
// the rows cannot show every line, says which lines they show; the last one
// names the file's line ends and encoding.
void ExampleList::ShowStatus()
{
    wxFrame* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (!bar || !IsShown())
        return;
    const PreviewState state = StatusState();
    const wxString shownLines = ShownLinesText(state);
    const wxString facts = showsNoLines ? wxString() : FileFactsText();
    const int fields = shownLines.empty() ? 2 : 3;
    const int factsWidth = bar->GetTextExtent("CR LF, Latin-1").GetWidth() + 2 * kColumnPadding;
    const int widths[] = {-1, fields == 3 ? bar->GetTextExtent(shownLines).GetWidth() + 2 * kColumnPadding : factsWidth,
                          factsWidth};
    bool same = bar->GetFieldsCount() == fields;
    for (int field = 1; same && field < fields; ++field)
        same = bar->GetStatusWidth(field) == widths[field];
    if (bar->GetFieldsCount() != fields)
        bar->SetFieldsCount(fields, widths);
    else if (!same)
        bar->SetStatusWidths(fields, widths);
    bar->SetStatusText(StatusText(state), 0);
    if (fields == 3)
        bar->SetStatusText(shownLines, 1);
    bar->SetStatusText(facts, fields - 1);
}

bool ExampleList::LineDetailOf(long item, ExamplePreview::LineDetail& detail) const
{
    return item >= 0 && !showsNoLines && preview.Detail(static_cast<std::size_t>(item), detail);
}

wxString ExampleList::CellToolTip(long item, long column) const
{
    if (item < 0 || showsNoLines || (column != OldColumn && column != NewColumn))
        return wxString();
    const std::size_t row = static_cast<std::size_t>(item);
    try {
        const RowText text = column == OldColumn ? preview.OldRow(row) : preview.NewRow(row);
        return CellToolTipText(text.cut, text.length, kRowCharacters, text.controls);
    } catch (const std::bad_alloc&) {
        ReportMemoryErrorLater();
        return wxString();
    }
}

wxString ExampleList::OnGetItemText(long item, long column) const
{
    if (item < 0)
        return wxString();
    if (showsNoLines)
        return column == OldColumn ? kNoLinesText : wxString();
    const std::size_t row = static_cast<std::size_t>(item);
    try {
        switch (column) {
        case LineColumn: {
            const RowWindow& window = preview.Window();
            const wxString number = wxString::Format("%llu", static_cast<unsigned long long>(preview.LineOfRow(row) + 1));
            const std::size_t digits = Digits(window.LineCount());
            return wxString(' ', digits - std::min(digits, number.length())) + number +
                   (preview.Changes(row) ? kChangedMark : kUnchangedMark);
        }
        case OldColumn:
            return preview.OldRow(row).shown;
        default:
            return preview.NewRow(row).shown;
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryErrorLater();
        return wxString();
    }
}

// Painting cannot show a box: the failure is raised again once painting is
// over, where the application reports it.
void ExampleList::ReportMemoryErrorLater() const
{
    const_cast<ExampleList*>(this)->CallAfter(
        [] { RunUnderExceptionHook([] { throw std::bad_alloc(); }); });
}

int ExampleList::OnGetItemImage(long) const
{
    return -1;
}

int ExampleList::OnGetItemColumnImage(long, long) const
{
    return -1;
}

wxItemAttr* ExampleList::OnGetItemAttr(long item) const
{
    return RowAttr(item);
}

wxItemAttr* ExampleList::RowAttr(long item) const
{
    return item >= 0 && !showsNoLines && RowChanges(static_cast<std::size_t>(item)) ? &changedAttr
                                                                                    : nullptr;
}

bool ExampleList::RowChanges(std::size_t row) const
{
    try {
        return preview.Changes(row);
    } catch (const std::bad_alloc&) {
        ReportMemoryErrorLater();
        return false;
    }
}

// The columns share the rows window's width, known once it has its size.
void ExampleList::OnRowsSize(wxSizeEvent& event)
{
    event.Skip();
    if (IsRowsWindow(event.GetEventObject()))
        FitColumns();
}

bool ExampleList::IsRowsWindow(const wxObject* object)
{
    const wxWindow* window = wxDynamicCast(object, wxWindow);
    return window && window->GetPosition().y > 0;
}

void ExampleList::FitColumns()
{
    if (GetColumnCount() <= NewColumn)
        return;
    const int room = RowsWidth() - GetColumnWidth(LineColumn);
    if (columnsFollowWidth) {
        const int half = room / 2;
        if (half < kMinimumFittedWidth)
            return;
        SetColumnWidth(OldColumn, half);
        SetColumnWidth(NewColumn, room - half);
        return;
    }
    // The new-content column reaches the right edge: no empty column beside
    // it, and no scrolling to see its end while there is room.
    const int rest = room - GetColumnWidth(OldColumn);
    if (rest >= kMinimumFittedWidth)
        SetColumnWidth(NewColumn, rest);
}

// The rows are a child window below the headings; without a vertical scroll
// bar it is wider than the list's own client area.
int ExampleList::RowsWidth() const
{
    for (const wxWindow* child : GetChildren()) {
        if (IsRowsWindow(child))
            return child->GetClientSize().GetWidth();
    }
    return GetClientSize().GetWidth();
}

void ExampleList::OnColumnDragged(wxListEvent& event)
{
    event.Skip();
    columnsFollowWidth = false;
    CallAfter(&ExampleList::FitColumns);
}

void ExampleList::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    FollowScrolling();
    ChangeCount& count = preview.Count();
    if (!count.Counting() || !IsShown())
        return;
    try {
        if (!count.Advance(kCountingSlice))
            event.RequestMore();
    } catch (const std::bad_alloc&) {
        count.Stop();
        ReportMemoryErrorLater();
    }
    FollowChangedRows();
    ShowStatus();
}

// The list finds rows but not columns: the columns lie side by side from
// the left edge of the scrolled rows.
long ExampleList::ColumnAt(int x) const
{
    int right = CalcUnscrolledPosition(wxPoint(x, 0)).x;
    for (int column = 0; column < GetColumnCount(); ++column) {
        right -= GetColumnWidth(column);
        if (right < 0)
            return column;
    }
    return -1;
}

void ExampleList::OnMouseMotion(wxMouseEvent& event)
{
    event.Skip();
    if (!IsRowsWindow(event.GetEventObject()))
        return;
    wxWindow* rows = static_cast<wxWindow*>(event.GetEventObject());
    int flags = 0;
    const long item = HitTest(event.GetPosition(), flags);
    ShowToolTip(*rows, CellToolTip(item, ColumnAt(event.GetPosition().x)));
}
