// Adding files to the selection and closing them.

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/notebook.h>
#include <wx/splitter.h>

#include "files/text_lines.h"
#include "processing_journal.h"
#include "support/gui_test.h"

using processingtest::Column;
using processingtest::Journal;
using processingtest::JournalBox;

namespace {

// Adds, opens and closes files through the frame and checks that the selection, the notebook pages
// and the example shown stay in step. MakeFiles puts a file's name into its only line, so the
// example tells which file is really loaded. After a page is selected, pending events are
// processed before the next step, because the frame follows the change through events. Closing the
// last file leads on to the start screen, whose answer either ends the window or fills a new
// selection.
class SelectionTest : public ::testing::Test {
protected:
    // Files a.txt, b.txt, c.txt... whose only line is "line of NAME".
    wxArrayString MakeFiles(std::initializer_list<const char*> names)
    {
        wxArrayString paths;
        for (const char* name : names)
            paths.Add(dir.Write(name, std::string("line of ") + name + "\n"));
        return paths;
    }

    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

// A file is known by what it is, not by how it is spelt: every other name of
// a selected file is refused, also one chosen twice in the same dialog, while
// A.TXT beside a.txt is another file here.
TEST_F(SelectionTest, AddRefusesEveryOtherNameOfASelectedFileAndWarnsFirst)
{
    const wxArrayString open = MakeFiles({"a.txt", "b.txt"});
    MyFrame* frame = harness.Open(open);
    frame->FileNotebook()->SetSelection(1);
    guitest::ProcessPending();
    const wxString upper = dir.Write("A.TXT", "A\n");
    const wxString fresh = dir.Write("d.txt", "d\n");
    const wxString link = dir.PathOf("link");
    const wxString hard = dir.PathOf("hard");
    // The link's target is relative and is resolved from the link's own folder, so it leads to
    // b.txt there whatever the working directory is.
    ASSERT_EQ(symlink("b.txt", link.fn_str()), 0);
    // A hard link has no target to follow: both names are equal entries for one file, so comparing
    // cleaned-up paths would not find it.
    ASSERT_EQ(::link(open[0].fn_str(), hard.fn_str()), 0);
    const wxString dotted = dir.Path() + "/./a.txt";
    Journal journal;
    // Of the seven names two are new, A.TXT and the first d.txt. The other five are refused,
    // including the second d.txt, which became a duplicate within this same call.
    frame->AddFiles(guitest::StringArray({upper, dotted, fresh, link, open[1], hard, fresh}));

    std::vector<wxString> told;
    // Warnings come in the order the names were given and quote them as given, not the name
    // already in the selection. The flush follows the last of them.
    for (const wxString& path : {dotted, link, open[1], hard, fresh})
        told.push_back("warning: The file \"" + path + "\"\nis already in the selection");
    told.push_back("flush");
    EXPECT_EQ(journal.Entries(), told);
    // New files go behind the old ones in the order given, so d.txt is the fourth and has page 3.
    EXPECT_EQ(frame->Files(), guitest::StringArray({open[0], open[1], upper, fresh}));
    ASSERT_EQ(frame->FileNotebook()->GetPageCount(), 4u);
    EXPECT_EQ(frame->FileNotebook()->GetPageText(3), "d.txt");
    EXPECT_EQ(frame->FileNotebook()->GetSelection(), 1) << "adding keeps the current page";
}

// Open and a list alike keep the first name of each file.
TEST_F(SelectionTest, OpenAndAListKeepOneNameOfEachFile)
{
    const wxArrayString open = MakeFiles({"a.txt", "b.txt"});
    const wxString dotted = dir.Path() + "/./a.txt";
    MyFrame* frame = harness.Open(MakeFiles({"c.txt"}));
    {
        // Each block has its own journal, so the warnings of the first opening cannot be taken for
        // those of the list.
        Journal journal;
        frame->OpenFiles(guitest::StringArray({open[0], dotted, open[1]}));
        EXPECT_EQ(frame->Files(), guitest::StringArray({open[0], open[1]}));
        EXPECT_EQ(frame->FileNotebook()->GetPageCount(), 2u);
        ASSERT_GE(journal.Entries().size(), 1u);
        EXPECT_EQ(journal.Entries()[0], "warning: The file \"" + dotted + "\"\nis already in the selection");
    }
    {
        // Names in a list are relative to the list's folder. Its four lines name two files, so two
        // lines are refused.
        const wxString list = dir.Write("list", "a.txt\n./a.txt\nb.txt\na.txt\n");
        Journal journal;
        frame->OpenFileWithFileList(list);
        EXPECT_EQ(frame->Files(), guitest::StringArray({open[0], open[1]}));
        EXPECT_EQ(frame->FileNotebook()->GetPageCount(), 2u);
        ASSERT_GE(journal.Entries().size(), 2u);
        // Both refused lines, "./a.txt" and "a.txt", are reported under the same full path, unlike
        // the dotted name above, which was quoted as it was given.
        for (int i : {0, 1})
            EXPECT_EQ(journal.Entries()[i], "warning: The file \"" + open[0] + "\"\nis already in the selection");
    }
}

TEST_F(SelectionTest, AddOfOnlySelectedFilesChangesNoPage)
{
    const wxArrayString open = MakeFiles({"a.txt"});
    MyFrame* frame = harness.Open(open);
    Journal journal;
    frame->AddFiles(open);
    EXPECT_EQ(frame->FileNotebook()->GetPageCount(), 1u);
    // One warning for the refused file and one flush, the same pattern as the five warnings and a
    // flush when adding above.
    EXPECT_EQ(journal.Entries().size(), 2u);
}

TEST_F(SelectionTest, ClosingMakesThePageAtThatPlaceOrTheNewLastCurrent)
{
    struct Row {
        int closed;
        int current;      // after the close
        const char* shown;  // its example
    };
    // Closing 0 moves b.txt into place 0, and closing 1 moves c.txt into place 1. Closing 2 leaves
    // that place empty, so the new last page, 1, shows b.txt.
    const Row rows[] = {{0, 0, "line of b.txt"}, {1, 1, "line of c.txt"}, {2, 1, "line of b.txt"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.closed);
        // Each row needs three open files again, so it gets a frame of its own; MakeFiles simply
        // writes the same files anew.
        guitest::FrameHarness local;
        const wxArrayString open = MakeFiles({"a.txt", "b.txt", "c.txt"});
        MyFrame* frame = local.Open(open);
        frame->FileNotebook()->SetSelection(row.closed);
        guitest::ProcessPending();
        wxCommandEvent close;
        frame->OnCloseFile(close);

        wxArrayString left = open;
        left.RemoveAt(row.closed);
        EXPECT_EQ(frame->Files(), left);
        EXPECT_EQ(frame->FileNotebook()->GetPageCount(), 2u);
        EXPECT_EQ(frame->FileNotebook()->GetSelection(), row.current);
        EXPECT_EQ(Column(frame->CurrentList(), ExampleList::OldColumn), std::vector<wxString>{row.shown});
    }
}

TEST_F(SelectionTest, ClosingTheLastFileAndLeavingTheStartScreenClosesTheWindow)
{
    MyFrame* frame = harness.Open(MakeFiles({"a.txt"}));
    Journal journal;
    wxCommandEvent close;
    // The box has to come before the start screen, as the expectations are met in this order. Exit
    // answers the start screen without choosing files.
    wxTEST_DIALOG(frame->OnCloseFile(close), JournalBox(journal, frame),
                  wxExpectModal<StartScreenDialog>::Exit());
    EXPECT_EQ(journal.Entries(),
              std::vector<wxString>{"box: Linewright: There are no files opened.\nYou have to choose "
                                    "something from the next dialog. [!]"});
    // A top-level window is not deleted inside the handler that closes it but later, from the
    // event loop, so the test has to wait for it.
    EXPECT_TRUE(harness.WaitUntilDestroyed());
}

// The next page's file is gone too: the reload that finds the selection empty
// asks once; leaving that start screen ends the program without a second one.
TEST_F(SelectionTest, ClosingWhenTheRestIsUnreadableAsksOnce)
{
    const wxArrayString paths = MakeFiles({"a.txt", "b.txt"});
    MyFrame* frame = harness.Open(paths);
    // Removed after opening, so the selection still lists b.txt when a.txt is closed. The failure
    // comes up when b.txt is to be loaded as the next current file.
    wxRemoveFile(paths[1]);
    Journal journal;
    wxCommandEvent close;
    // A second box or start screen would be an unexpected dialog and fail the test.
    wxTEST_DIALOG(frame->OnCloseFile(close), JournalBox(journal, frame), wxExpectModal<StartScreenDialog>::Exit());
    // The reason for the failure and the notice of the empty selection share one box; two boxes
    // would leave the second without an expectation.
    EXPECT_EQ(journal.Entries(),
              (std::vector<wxString>{"flush", "box: Can't open file: Can't open file " + paths[1] +
                                                  ": No such file or directory.\n\nThere are no files opened.\nYou "
                                                  "have to choose something from the next dialog. [!]"}));
    EXPECT_TRUE(harness.WaitUntilDestroyed());
}

TEST_F(SelectionTest, ClosingTheLastFileAndChoosingAgainShowsTheSecondOrOnlyChoice)
{
    struct Row {
        std::initializer_list<const char*> chosen;
        int current;
        const char* shown;
    };
    // With three files chosen the second is shown, and with one there is just place 0. The row
    // also names the expected line, so a page selected without its example being loaded is
    // noticed.
    const Row rows[] = {{{"x.txt", "y.txt", "z.txt"}, 1, "line of y.txt"}, {{"x.txt"}, 0, "line of x.txt"}};
    for (const Row& row : rows) {
        guitest::FrameHarness local;
        MyFrame* frame = local.Open(MakeFiles({"a.txt"}));
        // Written before the dialog opens, since the start screen hands these paths back and the
        // frame reads them at once.
        const wxArrayString chosen = MakeFiles(row.chosen);
        SCOPED_TRACE(chosen.size());
        wxCommandEvent close;
        wxTEST_DIALOG(frame->OnCloseFile(close), guitest::ExpectMessageBox(wxID_OK),
                      wxExpectModal<StartScreenDialog>::Files(chosen));
        EXPECT_EQ(frame->Files(), chosen);
        EXPECT_EQ(frame->FileNotebook()->GetPageCount(), chosen.size());
        EXPECT_EQ(frame->FileNotebook()->GetSelection(), row.current);
        EXPECT_EQ(Column(frame->CurrentList(), ExampleList::OldColumn), std::vector<wxString>{row.shown});
    }
}

TEST_F(SelectionTest, OpenFilesReplacesEveryPageAndShowsTheFirst)
{
    MyFrame* frame = harness.Open(MakeFiles({"a.txt", "b.txt"}));
    // The second page is made current first, so that ending on page 0 shows a real change and not
    // a selection left alone.
    frame->FileNotebook()->SetSelection(1);
    guitest::ProcessPending();
    const wxArrayString fresh = MakeFiles({"x.txt", "y.txt", "z.txt"});
    frame->OpenFiles(fresh);
    EXPECT_EQ(frame->Files(), fresh);
    ASSERT_EQ(frame->FileNotebook()->GetPageCount(), 3u);
    EXPECT_EQ(frame->FileNotebook()->GetPageText(0), "x.txt");
    EXPECT_EQ(frame->FileNotebook()->GetSelection(), 0);
    EXPECT_EQ(Column(frame->CurrentList(), ExampleList::OldColumn), std::vector<wxString>{"line of x.txt"});
}

TEST_F(SelectionTest, TheUsersPageChangeLoadsThatPagesExample)
{
    MyFrame* frame = harness.Open(MakeFiles({"a.txt", "b.txt"}));
    // SetSelection sends the page-changed events just as a click on the tab does, which is what
    // makes the frame load b.txt; ChangeSelection would send none.
    frame->FileNotebook()->SetSelection(1);
    guitest::ProcessPending();
    EXPECT_EQ(Column(frame->CurrentList(), ExampleList::OldColumn), std::vector<wxString>{"line of b.txt"});
    // One line in total: the example of a.txt was replaced, not added to.
    EXPECT_EQ(frame->ExampleLines().Count(), 1u);
}

TEST_F(SelectionTest, AskingHalvesDoNothingWhenTheDialogIsCancelled)
{
    const wxArrayString open = MakeFiles({"a.txt"});
    MyFrame* frame = harness.Open(open);
    // One empty event serves the three handlers. Each must show its dialog, and after Cancel
    // neither the files nor the pages may differ.
    wxCommandEvent event;
    wxTEST_DIALOG(frame->OnOpenFiles(event), wxExpectModal<OpenFilesToProcessDialog>(wxID_CANCEL));
    wxTEST_DIALOG(frame->OnAddFiles(event), wxExpectModal<OpenFilesToProcessDialog>(wxID_CANCEL));
    wxTEST_DIALOG(frame->OnOpenFileWithFileList(event), wxExpectModal<OpenFileWithFileListDialog>(wxID_CANCEL));
    EXPECT_EQ(frame->Files(), open);
    EXPECT_EQ(frame->FileNotebook()->GetPageCount(), 1u);
}

}  // namespace

// A passing size too narrow for both panes, as the first show goes through,
// leaves the side pane wide enough for both of its tabs once the window is
// wide again; a sash the user has taken stays where the user puts it.
TEST_F(SelectionTest, TheSidePaneKeepsItsFirstWidthUntilTheUserMovesTheSash)
{
    MyFrame* frame = harness.Open(MakeFiles({"a.txt"}));
    wxWindow* side = frame->SideNotebook();
    // 280 is in DPI-independent pixels and is converted for the window's display, so the
    // comparison also holds on a scaled screen.
    const int first = side->FromDIP(280);
    const auto resize = [frame](int width) {
        frame->SetSize(width, 560);
        frame->Layout();
        guitest::ProcessPending();
    };
    // GTK hands the new sizes on when it gets to them, later under load.
    const auto sideWidthBecomes = [side](int width) {
        // Polls for up to 2000 ms, because the width may be given out after resize has returned; a
        // timeout gives false and the caller prints the width found.
        return guitest::YieldUntil([side, width] { return side->GetSize().GetWidth() == width; }, 2000);
    };
    resize(900);
    EXPECT_TRUE(sideWidthBecomes(first)) << side->GetSize().GetWidth();
    // Goes down to the smallest width the frame allows and back to 900, where the pane must regain
    // its first width and not keep the squeezed one.
    resize(frame->GetMinSize().GetWidth());
    resize(900);
    EXPECT_TRUE(sideWidthBecomes(first)) << side->GetSize().GetWidth();

    wxWindow* splitter = side->GetParent();
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(splitter);
    // The press is sent before the sash moves, since SetSashPosition alone could as well be the
    // program's own move; the press marks the sash as taken by the user.
    splitter->GetEventHandler()->ProcessEvent(press);
    wxDynamicCast(splitter, wxSplitterWindow)->SetSashPosition(first + 60);
    // 910 differs from the current 900, so a real size change takes place. Were the first width
    // still enforced, the pane would lose its extra 60 pixels here.
    resize(910);
    EXPECT_EQ(side->GetSize().GetWidth(), first + 60);
}
