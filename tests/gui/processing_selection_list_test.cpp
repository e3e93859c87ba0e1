// The list of every selected file beside the pages: its columns, sorting,
// the filter, a row chosen, and the file commands on a file without a page.

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include "processing/all_changes.h"
#include "processing/file_selection.h"
#include "processing/selection_list.h"
#include "processing/selection_view.h"
#include "support/gui_test.h"

namespace {

// Opens a frame over a few files, waits until the background scan has counted their changes, and
// then checks the list of files against the selection. OpenFiles must have seen the scan end
// before rows are read, since the change counts come from it. Sorting, filtering and choosing a
// row all work on the same list, so later steps of a test build on the order and selection left by
// earlier ones.
class SelectionListTest : public ::testing::Test {
protected:
    // Files whose lines hold `x=` as often as their names say.
    MyFrame* OpenFiles()
    {
        // The selection order differs from the order by name and by number of changes, so a sort
        // that did nothing would be noticed. The capitals in one name are there for the filter.
        const wxArrayString paths = guitest::StringArray({
            dir.Write("two_needle.txt", "x=1\nx=2\nkeep\n"),
            dir.Write("none.txt", "keep\n"),
            dir.Write("three.txt", "x=1\nx=2\nx=3\n"),
            dir.Write("one_NEEDLE.txt", "keep\nx=1\n"),
        });
        // Lines holding "=" become "=" and what follows it.
        MyFrame* frame = harness.Open(paths, "[A;x]");
        EXPECT_TRUE(ScanOver(*frame));
        return frame;
    }

    static bool ScanOver(MyFrame& frame)
    {
        // Not scanning could also be true before a scan has begun, so the number of files done
        // must have reached the size of the selection as well.
        return guitest::YieldUntil([&frame] {
            return !frame.Views().Scanning() && frame.Views().Changes().FilesDone() == frame.Files().size();
        });
    }

    // The rows as "name changes state".
    static std::vector<wxString> Rows(const SelectionList& list)
    {
        std::vector<wxString> rows;
        // Rows are read as displayed, so the result follows the current sorting and filter.
        for (long row = 0; row < list.RowCount(); ++row)
            rows.push_back(list.GetItemText(row, SelectionList::NameColumn) + " " +
                           list.GetItemText(row, SelectionList::ChangesColumn) + " " +
                           list.GetItemText(row, SelectionList::StateColumn));
        return rows;
    }

    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

TEST_F(SelectionListTest, EveryFileIsARowWithItsChangesStateAndFolder)
{
    MyFrame* frame = OpenFiles();
    SelectionList& list = *frame->FilesView();
    // The last word is the state and not a plural of the number, hence "1 changes".
    EXPECT_EQ(Rows(list), (std::vector<wxString>{"two_needle.txt 2 changes", "none.txt 0 unchanged",
                                                 "three.txt 3 changes", "one_NEEDLE.txt 1 changes"}));
    EXPECT_EQ(list.GetItemText(0, SelectionList::FolderColumn), dir.Path());
}

TEST_F(SelectionListTest, HeadingsSortAndTheFilterNarrows)
{
    MyFrame* frame = OpenFiles();
    SelectionList& list = *frame->FilesView();
    struct Row {
        SelectionList::Column column;
        std::vector<wxString> names;
    };
    // A first click sorts rising, a second falling.
    const Row rows[] = {
        {SelectionList::ChangesColumn, {"none.txt", "one_NEEDLE.txt", "two_needle.txt", "three.txt"}},
        {SelectionList::ChangesColumn, {"three.txt", "two_needle.txt", "one_NEEDLE.txt", "none.txt"}},
        {SelectionList::NameColumn, {"none.txt", "one_NEEDLE.txt", "three.txt", "two_needle.txt"}},
        {SelectionList::StateColumn, {"two_needle.txt", "three.txt", "one_NEEDLE.txt", "none.txt"}},
    };
    // The clicks add up on one list: the second on ChangesColumn reverses the first, and a new
    // column starts rising again. Sorted by state, the three files with changes tie and keep their
    // selection order, not the name order shown before.
    for (const Row& row : rows) {
        wxListEvent click(wxEVT_LIST_COL_CLICK, list.GetId());
        click.m_col = row.column;
        click.SetEventObject(&list);
        list.GetEventHandler()->ProcessEvent(click);
        std::vector<wxString> names;
        for (long shown = 0; shown < list.RowCount(); ++shown)
            names.push_back(list.GetItemText(shown, SelectionList::NameColumn));
        EXPECT_EQ(names, row.names) << row.column;
    }
    frame->Views().SetFilter("needle");
    // An assertion, because rows 0 and 1 are read next. The filter ignores case, and the sorting
    // by state still holds, so two_needle.txt stays ahead of one_NEEDLE.txt.
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.GetItemText(0, SelectionList::NameColumn), "two_needle.txt");
    EXPECT_EQ(list.GetItemText(1, SelectionList::NameColumn), "one_NEEDLE.txt");
    frame->Views().SetFilter("");
    EXPECT_EQ(list.RowCount(), 4);
}

// A row chosen shows its file; one without a page gets one.
TEST_F(SelectionListTest, ChoosingARowShowsItsFile)
{
    for (int file = 0; file < 14; ++file)
        dir.Write(wxString::Format("more/m%02d.txt", file), "x=1\n");
    // The folder is given in place of its files and is expanded to 14; two-digit numbers make the
    // order by name equal the numeric one, so row 13 is m13.txt.
    MyFrame* frame = harness.Open(guitest::StringArray({dir.PathOf("more")}));
    ASSERT_EQ(frame->Files().size(), 14u);
    SelectionList& list = *frame->FilesView();
    list.Select(13);
    EXPECT_EQ(frame->GetTitle().BeforeFirst(' '), "m13.txt");
    wxNotebook* pages = frame->FileNotebook();
    EXPECT_EQ(pages->GetPageText(pages->GetSelection()), "m13.txt");
    EXPECT_EQ(pages->GetPageCount(), FileSelection::kPageLimit);
    EXPECT_TRUE(list.IsSelected(13));

    // Close current file works on the file of the row.
    wxCommandEvent close(wxEVT_MENU, wxID_CLOSE);
    frame->ProcessWindowEvent(close);
    EXPECT_EQ(frame->Files().size(), 13u);
    EXPECT_EQ(list.RowCount(), 13);
    EXPECT_EQ(frame->Files().Index(dir.PathOf("more/m13.txt")), wxNOT_FOUND);
    // Rows 0 to 12 remain. The closed file was the last, so the new last one, m12.txt, becomes
    // current.
    EXPECT_EQ(frame->GetTitle().BeforeFirst(' '), "m12.txt");
    EXPECT_TRUE(list.IsSelected(12)) << "the current file's row is selected";
}

}  // namespace
