#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <wx/listctrl.h>

// What the selection list shows of the files: their paths and what is known
// of each.
class SelectionFacts {
public:
    virtual ~SelectionFacts() = default;
    virtual std::size_t FileCount() const = 0;
    virtual const wxString& FilePath(std::size_t file) const = 0;
    // The lines the command changes in the file; negative while not known.
    virtual std::int64_t ChangedLines(std::size_t file) const = 0;
    // "changes", "unchanged", "rewritten", "failed", "skipped", or empty
    // while not known.
    virtual wxString State(std::size_t file) const = 0;
};

// Every file of the selection as a row: name, lines that change, state and
// folder. Virtual, so a hundred thousand rows cost what a screenful does;
// sorted by a click on a heading (again: the other way round), and narrowed
// to the paths holding the text of a filter, in any case.
class SelectionList : public wxListView {
public:
    // The folder last: in a narrow pane the counts and states stay in sight.
    enum Column { NameColumn = 0, ChangesColumn = 1, StateColumn = 2, FolderColumn = 3 };

    SelectionList(wxWindow* parent, const SelectionFacts& facts);

    // A row was chosen by the user: its file.
    void OnChoose(std::function<void(std::size_t file)> choose) { chosen = std::move(choose); }

    // The files changed: rows made anew, sorted and filtered as before.
    void Rebuild();
    // Counts or states changed: the rows seen are painted again, and when
    // sorted by those, sorted again.
    void FactsChanged();
    void SetFilter(const wxString& text);
    void SortBy(Column column, bool ascending);
    Column SortColumn() const { return sortColumn; }
    bool SortAscending() const { return ascending; }
    // The row showing `file` is selected, as the current file, without
    // choosing it again; none when it is filtered out.
    void MarkCurrent(std::size_t file);

    // The file of a row, and the row of a file (-1 when filtered out).
    std::size_t FileOfRow(long row) const { return rows[static_cast<std::size_t>(row)]; }
    long RowOfFile(std::size_t file) const;
    long RowCount() const { return static_cast<long>(rows.size()); }

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    void Sort();
    void ShowRows();
    void OnColumnClick(wxListEvent& event);
    void OnSelected(wxListEvent& event);

    const SelectionFacts& facts;
    std::function<void(std::size_t)> chosen;
    std::vector<std::size_t> rows;  // the files shown, in the order shown
    wxString filter;                // lower case
    Column sortColumn = FolderColumn;
    bool ascending = true;
    bool sorted = false;  // false: the selection's own order
    bool marking = false;
};
