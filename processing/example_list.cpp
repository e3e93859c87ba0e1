#include "processing/example_list.h"

#include <new>

#include <wx/imaglist.h>
#include <wx/settings.h>

#include "frame/exception_hook.h"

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

void ExampleList::LetGoOfExample(bool keepShowing)
{
    preview.LetGoOfExample(keepShowing);
    if (keepShowing)
        return;
    SetItemCount(0);
    Refresh();
}

void ExampleList::ShowLines()
{
    preview.ShowOldOnly();
    SetItemCount(static_cast<long>(preview.RowCount()));
    Refresh();
}

void ExampleList::ShowTransformation(const std::string& text, bool keepLineIfNoMatch)
{
    preview.ShowTransformation(text, keepLineIfNoMatch);
    Refresh();
}

void ExampleList::ShowSyntaxError()
{
    preview.ShowSyntaxError();
    Refresh();
}

wxString ExampleList::OnGetItemText(long item, long column) const
{
    if (item < 0)
        return wxString();
    const std::size_t row = static_cast<std::size_t>(item);
    if (column == 0)
        return preview.OldText(row);
    try {
        return preview.NewText(row);
    } catch (const std::bad_alloc&) {
        // Painting cannot show a box: the failure is raised again once
        // painting is over, where the application reports it.
        const_cast<ExampleList*>(this)->CallAfter(
            [] { RunUnderExceptionHook([] { throw std::bad_alloc(); }); });
        return wxString();
    }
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
