/*
 * Checks how the lines of a list file become the selection. A table drives ReadFileList directly,
 * from the list's bytes and the files present to the result, the paths and the messages; the other
 * tests go through the menu action on an open frame or through the start with a list. A journal is
 * the active log target while it lives, so it collects warnings and answered boxes in one order.
 * Reading a list moves the process's working directory to the list's folder, which the fixture
 * undoes after each test.
 */
#include <sys/stat.h>
// Reading a file with file list into the selection.

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/notebook.h>

#include "processing_journal.h"
#include "support/gui_test.h"

using processingtest::Journal;
using processingtest::JournalBox;

namespace {

// In the cases below, result is true exactly when selected has an entry; a missing file beside a
// present one gives a warning but no failure.
struct ListCase {
    const char* name;
    std::string list;                                        // bytes of list.txt
    std::vector<std::pair<wxString, std::string>> existing;  // files beside it
    bool result;
    std::vector<wxString> selected;  // names under the folder, in order
    std::vector<wxString> told;      // journal; {dir} stands for the folder
};

const ListCase kListCases[] = {
    {"zero bytes", "", {}, false, {}, {"box: Linewright: The file is empty. [i]"}},
    {"only empty lines", "\n\r\n\r\n", {}, false, {}, {}},
    {"leading blank is part of the name", " a.txt\n", {{"a.txt", "x\n"}}, false, {},
     {"warning: The source file  a.txt does not exist."}},
    {"relative path into a subfolder", "sub/b.txt", {{"sub/b.txt", "x\n"}}, true, {"sub/b.txt"}, {}},
    {"named twice, CR LF and lone CR", "a.txt\r\na.txt\r", {{"a.txt", "x\n"}}, true, {"a.txt", "a.txt"}, {}},
    {"missing entry between present ones", "a.txt\nmissing.txt\nc.txt\n",
     {{"a.txt", "x\n"}, {"c.txt", "y\n"}}, true, {"a.txt", "c.txt"},
     {"warning: The source file missing.txt does not exist."}},
    {"percent sign and trailing blank", "50%.txt\n50%.txt \n", {{"50%.txt", "x\n"}}, true, {"50%.txt"},
     {"warning: The source file 50%.txt  does not exist."}},
    {"dot and dot-dot resolved", "./sub/../a.txt\n", {{"a.txt", "x\n"}, {"sub/b.txt", "x\n"}}, true, {"a.txt"}, {}},
    {"dot-dot after a missing folder", "./none/../a.txt\n", {{"a.txt", "x\n"}}, false, {},
     {"warning: The source file ./none/../a.txt does not exist."}},
};

class FileListTest : public ::testing::Test {
protected:
    // The working directory belongs to the whole process. Without this, later tests would start in
    // the folder of a temporary directory that is already gone.
    void TearDown() override { wxSetWorkingDirectory(guitest::WorkDir()); }

    guitest::FrameHarness harness;
};

TEST_F(FileListTest, EachListGivesItsPathsAndWarnings)
{
    MyFrame* frame = harness.Open(guitest::StringArray({guitest::TempFile("open.txt", "o\n")}));
    ASSERT_TRUE(frame);
    for (const ListCase& row : kListCases) {
        SCOPED_TRACE(row.name);
        // A new folder per case, so that a file of one case can't satisfy the list of the next.
        guitest::TempDir dir;
        for (const auto& [name, bytes] : row.existing)
            dir.Write(name, bytes);
        const wxString listPath = dir.Write("list.txt", row.list);

        Journal journal;
        wxArrayString paths;
        // ReadFileList must replace what the array holds, also when it returns false: cases
        // without a selection expect an empty array.
        paths.Add("stale entry");
        bool result = false;
        // Only the list of zero bytes raises a box, and wxTEST_DIALOG fails if an expected box
        // doesn't appear, so the other cases run without it.
        if (row.list.empty()) {
            wxTEST_DIALOG(result = frame->ReadFileList(listPath, paths, false), JournalBox(journal, frame));
        } else {
            result = frame->ReadFileList(listPath, paths, false);
        }

        EXPECT_EQ(result, row.result);
        std::vector<wxString> expectedPaths;
        for (const wxString& name : row.selected)
            expectedPaths.push_back(dir.PathOf(name));
        EXPECT_EQ(std::vector<wxString>(paths.begin(), paths.end()), expectedPaths);
        std::vector<wxString> told;
        for (wxString entry : row.told) {
            entry.Replace("{dir}", dir.Path());
            told.push_back(entry);
        }
        EXPECT_EQ(journal.Entries(), told);
        // Checked for failing lists as well, so the move doesn't depend on finding a usable path.
        EXPECT_EQ(wxGetCwd(), dir.Path()) << "the list's folder is the working directory";
    }
}

TEST_F(FileListTest, UnreadableListIsReportedByItsPath)
{
    MyFrame* frame = harness.Open(guitest::StringArray({guitest::TempFile("open.txt", "o\n")}));
    guitest::TempDir dir;
    // Names a path where nothing was written. A list that can't be opened gives a warning in the
    // log, while an empty one gives a box.
    const wxString listPath = dir.PathOf("no-such-list.txt");
    Journal journal;
    wxArrayString paths;
    EXPECT_FALSE(frame->ReadFileList(listPath, paths, false));
    EXPECT_EQ(journal.Entries(), std::vector<wxString>{"warning: Can't open file " + listPath + ": No such file or directory."});
}

// A FIFO or a device as the list is refused without waiting or reading.
TEST_F(FileListTest, AFifoOrDeviceAsTheListIsRefusedAtOnce)
{
    MyFrame* frame = harness.Open(guitest::StringArray({guitest::TempFile("open.txt", "o\n")}));
    guitest::TempDir dir;
    const wxString fifo = dir.PathOf("fifo");
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    // The device is wrapped in wxString so that both elements have one type, which the braced list
    // needs. The journal starts anew on each pass.
    for (const wxString& list : {fifo, wxString("/dev/zero")}) {
        Journal journal;
        wxArrayString paths;
        EXPECT_FALSE(frame->ReadFileList(list, paths, false));
        EXPECT_EQ(journal.Entries(), std::vector<wxString>{"warning: Can't open file " + list + ": Not a regular file."});
    }
}

TEST_F(FileListTest, FromTheMenuAnUnusableListChangesNothing)
{
    const wxString kept = guitest::TempFile("kept.txt", "k\n");
    MyFrame* frame = harness.Open(guitest::StringArray({kept}));
    guitest::TempDir dir;
    // The list itself is readable, but its one entry doesn't exist, so no path is left to open.
    const wxString listPath = dir.Write("list.txt", "gone.txt\n");
    Journal journal;
    // Nothing is returned here, so the outcome is read from the frame: same files, one page, one
    // warning and no box.
    frame->OpenFileWithFileList(listPath);
    EXPECT_EQ(frame->Files(), guitest::StringArray({kept}));
    EXPECT_EQ(frame->FileNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(journal.Entries(), std::vector<wxString>{"warning: The source file gone.txt does not exist."});
}

TEST_F(FileListTest, FromTheMenuAUsableListReplacesTheSelection)
{
    MyFrame* frame = harness.Open(guitest::StringArray({guitest::TempFile("kept.txt", "k\n")}));
    guitest::TempDir dir;
    const wxString a = dir.Write("a.txt", "first of a\n");
    const wxString b = dir.Write("sub/b.txt", "first of b\n");
    // Both entries are relative and resolve against the list's folder, not against that of the
    // file already open.
    frame->OpenFileWithFileList(dir.Write("list.txt", "a.txt\nsub/b.txt\n"));
    EXPECT_EQ(frame->Files(), guitest::StringArray({a, b}));
    // Asserted because the text of page 1 is read next.
    ASSERT_EQ(frame->FileNotebook()->GetPageCount(), 2u);
    EXPECT_EQ(frame->FileNotebook()->GetPageText(1), "b.txt");
    // The first file of the list is the one shown, and the row below proves that its content was
    // loaded as well.
    EXPECT_EQ(frame->FileNotebook()->GetSelection(), 0);
    EXPECT_EQ(processingtest::Column(frame->CurrentList(), ExampleList::OldColumn),
              std::vector<wxString>{"first of a"});
}

TEST_F(FileListTest, AtStartAnEmptyListLeadsToTheStartScreen)
{
    guitest::TempDir dir;
    const wxString listPath = dir.Write("list.txt", "");
    const wxString chosen = dir.Write("chosen.txt", "c\n");
    Journal journal;
    MyFrame* frame = nullptr;
    // Three dialogs in a row: the empty list, the notice that nothing is open, then the start
    // screen. The boxes' parent is not checked, as the frame pointer is still null while they
    // show.
    wxTEST_DIALOG(frame = harness.OpenWithFileList(listPath), JournalBox(journal), JournalBox(journal),
                  wxExpectModal<StartScreenDialog>::Files(guitest::StringArray({chosen})));
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->ConstructionAborted());
    EXPECT_EQ(frame->Files(), guitest::StringArray({chosen}));
    EXPECT_EQ(journal.Entries(),
              (std::vector<wxString>{"box: Linewright: The file is empty. [i]",
                                     "box: Linewright: There are no files opened.\nYou have to choose "
                                     "something from the next dialog. [!]"}));
}

TEST_F(FileListTest, AtStartLeavingTheStartScreenAbortsTheFrame)
{
    guitest::TempDir dir;
    // One empty line rather than zero bytes: the list yields nothing but raises no box of its own,
    // so just one box comes before the start screen.
    const wxString listPath = dir.Write("list.txt", "\n");
    Journal journal;
    MyFrame* frame = nullptr;
    wxTEST_DIALOG(frame = harness.OpenWithFileList(listPath), JournalBox(journal),
                  wxExpectModal<StartScreenDialog>::Exit());
    // Leaving the start screen still hands back a frame. It is destroyed only later, so its state
    // has to be read before the wait below.
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->ConstructionAborted());
    EXPECT_TRUE(harness.WaitUntilDestroyed());
}

}  // namespace
