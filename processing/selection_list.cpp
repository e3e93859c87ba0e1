/*
 * Shows files through an index: rows holds file numbers in display order, and the control asks
 * OnGetItemText for a cell's text when it needs it. Rebuild fills rows through the filter, Sort
 * orders them and ShowRows tells the control. After the files change, Rebuild must run, because
 * the old numbers may then mean other files or none. The marking flag keeps selections made by
 * code from reaching the chosen callback.
 */
#include "processing/selection_list.h"

#include <algorithm>

#include <wx/filename.h>

namespace {

// Headings and widths are both indexed by Column and must follow the order of that enum.
const char* const kHeadings[] = {"File", "Changes", "State", "Folder"};
const int kWidths[] = {118, 58, 80, 320};

wxString NameOf(const wxString& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == wxString::npos ? path : path.Mid(slash + 1);
}

wxString FolderOf(const wxString& path)
{
    const size_t slash = path.find_last_of('/');
    // The root keeps its slash: "/a.txt" gives "/", while "/a/b.txt" gives "/a".
    return slash == wxString::npos ? wxString() : path.Left(slash == 0 ? 1 : slash);
}

}  // namespace

// The facts are held by reference and must outlive the list.
SelectionList::SelectionList(wxWindow* parent, const SelectionFacts& facts)
    : wxListView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      facts(facts)
{
    for (int column = 0; column < 4; ++column)
        InsertColumn(column, kHeadings[column], column == ChangesColumn ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                     FromDIP(kWidths[column]));
    Bind(wxEVT_LIST_COL_CLICK, &SelectionList::OnColumnClick, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &SelectionList::OnSelected, this);
}

void SelectionList::Rebuild()
{
    rows.clear();
    rows.reserve(facts.FileCount());
    for (std::size_t file = 0; file < facts.FileCount(); ++file) {
        // The filter is already in lower case. It is looked for in the whole path, so a folder's
        // name matches too.
        if (filter.empty() || facts.FilePath(file).Lower().Contains(filter))
            rows.push_back(file);
    }
    if (sorted)
        Sort();
    ShowRows();
}

void SelectionList::FactsChanged()
{
    // The order by name or folder does not depend on counts or states; then repainting the visible
    // rows is enough.
    if (sorted && (sortColumn == ChangesColumn || sortColumn == StateColumn)) {
        Sort();
        ShowRows();
        return;
    }
    if (!rows.empty() && GetItemCount() > 0) {
        const long top = std::max(0L, GetTopItem());
        // One row beyond the full page covers a row partly in sight: with top 10 and 20 rows a
        // page, rows 10 to 31 are painted, or fewer at the list's end.
        RefreshItems(top, std::min<long>(RowCount() - 1, top + GetCountPerPage() + 1));
    }
}

void SelectionList::SetFilter(const wxString& text)
{
    filter = text.Lower();
    Rebuild();
}

void SelectionList::SortBy(Column column, bool up)
{
    sortColumn = column;
    ascending = up;
    sorted = true;
    Sort();
    ShowRows();
}

// Ties keep the selection's order, so the order is the same every time.
// Names and states are made once for each file, not at each of the million
// comparisons that sort a hundred thousand rows.
void SelectionList::Sort()
{
    std::vector<wxString> keys;
    if (sortColumn == NameColumn || sortColumn == StateColumn) {
        // Indexed by file number, not by row, so it needs room for all files even when the filter
        // leaves few.
        keys.resize(facts.FileCount());
        for (const std::size_t file : rows)
            keys[file] = sortColumn == NameColumn ? NameOf(facts.FilePath(file)).Lower() : facts.State(file);
    }
    auto key = [this, &keys](std::size_t a, std::size_t b) -> int {
        switch (sortColumn) {
        case NameColumn:
        case StateColumn:
            return keys[a].Cmp(keys[b]);
        case FolderColumn:
            // Whole paths are compared, so files directly in the same folder come in the order of
            // their names.
            return facts.FilePath(a).Cmp(facts.FilePath(b));
        case ChangesColumn: {
            // Counts not yet known are negative and so come before 0 when ascending.
            const std::int64_t left = facts.ChangedLines(a);
            const std::int64_t right = facts.ChangedLines(b);
            return left < right ? -1 : left > right ? 1 : 0;
        }
        }
        return 0;
    };
    std::sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        const int order = key(a, b);
        // The file number decides ties in both directions, so turning the order round does not
        // reverse files with equal keys.
        if (order == 0)
            return a < b;
        return ascending ? order < 0 : order > 0;
    });
}

void SelectionList::ShowRows()
{
    marking = true;
    // Row numbers may now stand for other files, so the old selection is dropped. Marking the
    // current file again takes a call of MarkCurrent.
    SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    SetItemCount(RowCount());
    for (int column = 0; column < 4; ++column) {
        wxListItem heading;
        // With the text alone in the mask, the column keeps its width and alignment.
        heading.SetMask(wxLIST_MASK_TEXT);
        const bool arrow = sorted && column == sortColumn;
        heading.SetText(wxString(kHeadings[column]) + (arrow ? (ascending ? L" \u25b4" : L" \u25be") : L""));
        SetColumn(column, heading);
    }
    marking = false;
    Refresh();
}

long SelectionList::RowOfFile(std::size_t file) const
{
    const auto found = std::find(rows.begin(), rows.end(), file);
    return found == rows.end() ? -1 : static_cast<long>(found - rows.begin());
}

void SelectionList::MarkCurrent(std::size_t file)
{
    const long row = RowOfFile(file);
    marking = true;
    // A file that is filtered out leaves no row selected; a row already selected is left alone.
    if (row < 0) {
        SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    } else if (!IsSelected(row)) {
        Select(row);
        Focus(row);
    }
    marking = false;
}

wxString SelectionList::OnGetItemText(long item, long column) const
{
    if (item < 0 || item >= RowCount())
        return wxString();
    const std::size_t file = rows[static_cast<std::size_t>(item)];
    const wxString& path = facts.FilePath(file);
    switch (column) {
    case NameColumn:
        return NameOf(path);
    case FolderColumn:
        return FolderOf(path);
    case ChangesColumn: {
        const std::int64_t lines = facts.ChangedLines(file);
        return lines < 0 ? wxString() : wxString::Format("%lld", static_cast<long long>(lines));
    }
    default:
        return facts.State(file);
    }
}

void SelectionList::OnColumnClick(wxListEvent& event)
{
    const Column column = static_cast<Column>(event.GetColumn());
    // A click beyond the last heading gives a negative column.
    if (event.GetColumn() < 0)
        return;
    // Another column starts ascending; the same one again is turned round.
    SortBy(column, sorted && column == sortColumn ? !ascending : true);
}

void SelectionList::OnSelected(wxListEvent& event)
{
    // Skipped before any return, so other handlers see the event too.
    event.Skip();
    if (marking || !chosen || event.GetIndex() < 0 || event.GetIndex() >= RowCount())
        return;
    chosen(FileOfRow(event.GetIndex()));
}
