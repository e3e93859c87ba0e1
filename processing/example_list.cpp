#include "processing/example_list.h"

#include <new>

#include <wx/imaglist.h>
#include <wx/settings.h>

#include "frame/my_frame.h"
#include "processing/byte_text.h"

namespace {
const int kMinimumFittedWidth = 40;
}

ExampleList::ExampleList(wxWindow* parent)
    : wxListView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL)
{
    Bind(wxEVT_SIZE, &ExampleList::OnSize, this);
    Bind(wxEVT_LIST_COL_END_DRAG, &ExampleList::OnColumnDragged, this);
}

void ExampleList::SetUpColumns(int firstWidth, int secondWidth, int currentPageWidth)
{
    AssignImageList(new wxImageList(16, 16, true, 1), wxIMAGE_LIST_SMALL);
    InsertColumn(0, "Old content", wxLIST_FORMAT_CENTRE);
    InsertColumn(1, "New content", wxLIST_FORMAT_CENTRE);
    if (firstWidth != -1 && secondWidth != -1) {
        SetColumnWidth(0, firstWidth);
        SetColumnWidth(1, secondWidth);
        return;
    }
    const int half = currentPageWidth / 2;
    SetColumnWidth(0, half);
    SetColumnWidth(1, half);
    // The page may not be laid out yet, or the window may grow later: narrow
    // columns would cut lines short beside empty space.
    columnsFollowWidth = true;
}

void ExampleList::ShowLines(const TextLines& lines)
{
    lines_ = &lines;
    keptLines.Clear();
    newContent = NewContent::Nothing;
    Forget();
    SetItemCount(static_cast<long>(lines.Count()));
    Refresh();
}

void ExampleList::KeepLines(TextLines&& lines)
{
    keptLines = std::move(lines);
    lines_ = &keptLines;
}

void ExampleList::ShowNothing()
{
    lines_ = nullptr;
    keptLines.Clear();
    newContent = NewContent::Nothing;
    Forget();
    SetItemCount(0);
    Refresh();
}

void ExampleList::ShowTransformation(const std::string& text, bool keepLineIfNoMatch)
{
    Forget();
    rowCommand.SetKeepLineIfNoMatch(keepLineIfNoMatch);
    newContent = rowCommand.Parse(text) ? NewContent::Transformed : NewContent::SyntaxError;
    Refresh();
}

void ExampleList::ShowSyntaxError()
{
    Forget();
    newContent = NewContent::SyntaxError;
    Refresh();
}

void ExampleList::Forget()
{
    blocks.clear();
}

wxString ExampleList::OnGetItemText(long item, long column) const
{
    if (!lines_ || item < 0 || static_cast<std::size_t>(item) >= lines_->Count())
        return wxString();
    const std::size_t row = static_cast<std::size_t>(item);
    if (column == 0)
        return DisplayText(lines_->Line(row));
    switch (newContent) {
    case NewContent::Nothing:
        return wxString();
    case NewContent::SyntaxError:
        return row == 0 ? wxString("Syntax error") : wxString();
    case NewContent::Transformed:
        break;
    }
    try {
        return TransformedBlock(row / kBlockRows)[row % kBlockRows];
    } catch (const std::bad_alloc&) {
        // Painting cannot show a box; the frame reports it once painting is over.
        if (MyFrame* frame = dynamic_cast<MyFrame*>(wxGetTopLevelParent(const_cast<ExampleList*>(this))))
            frame->CallAfter(&MyFrame::ReportMemoryError);
        return wxString();
    }
}

// Rows are transformed a block at a time: counters placed once at the block's
// first row, then advanced by each Transform exactly as a file's run does.
const std::vector<wxString>& ExampleList::TransformedBlock(std::size_t block) const
{
    auto found = blocks.find(block);
    if (found != blocks.end())
        return found->second;
    if (blocks.size() >= kCachedBlocks)
        blocks.clear();

    const std::size_t first = block * kBlockRows;
    const std::size_t end = std::min(first + kBlockRows, lines_->Count());
    std::vector<wxString> texts;
    texts.reserve(end - first);
    std::string output;
    rowCommand.PlaceCountersAtRow(first);
    for (std::size_t row = first; row < end; ++row) {
        rowCommand.Transform(lines_->Line(row), output);
        texts.push_back(DisplayText(output));
    }
    return blocks.emplace(block, std::move(texts)).first->second;
}

int ExampleList::OnGetItemImage(long) const
{
    return -1;
}

int ExampleList::OnGetItemColumnImage(long, long) const
{
    return -1;
}

void ExampleList::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Room for a vertical scroll bar, so that following never adds a horizontal one.
    const int half = (GetClientSize().GetWidth() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this)) / 2;
    if (!columnsFollowWidth || half < kMinimumFittedWidth || GetColumnCount() < 2)
        return;
    SetColumnWidth(0, half);
    SetColumnWidth(1, half);
}

void ExampleList::OnColumnDragged(wxListEvent& event)
{
    event.Skip();
    columnsFollowWidth = false;
}
