// Add folder: how a folder is walked, the files joining the selection in
// path order, repeats left out in one line, the walk cancelled, folders
// given by the other ways in, and the pages a large selection keeps.

#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "frame/add_folder_dialog.h"
#include "processing/file_selection.h"
#include "processing/folder_expansion.h"
#include "processing/walk_progress_dialog.h"
#include "processing_journal.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

using processingtest::Journal;

// Drives the walk's progress dialog: pressing Cancel at once, or waiting
// until the walk is over as the dialog's timer would.
template <>
class wxExpectModal<WalkProgressDialog> : public wxExpectModalBase<WalkProgressDialog> {
public:
    // With true the walk is cancelled before its first step is asked for, with false it is left to
    // finish.
    explicit wxExpectModal(bool cancel) : cancel(cancel) {}

protected:
    // The hook answers in place of showing the dialog, so no timer ticks and Step has to be called
    // by hand. The value returned is what ShowModal gives its caller.
    int OnInvoked(WalkProgressDialog* dialog) const override
    {
        if (cancel)
            dialog->Cancel();
        // Runs after a cancel too: the dialog may be left only once Step reports that the walk has
        // ended. The short sleep gives the walk time between two questions.
        while (!dialog->Step())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return dialog->Cancelled() ? wxID_CANCEL : wxID_OK;
    }

private:
    bool cancel;
};

namespace {

// The length is given because the text holds a NUL. Without it the string would end after "bin"
// and no longer be binary. Three letters, the NUL, three letters and the newline make 8.
const std::string kBinary("bin\0ary\n", 8);

// Fixture with a tree in which each walk rule has a file to act on, and a second directory for
// files outside that tree.
class AddFolderTest : public ::testing::Test {
protected:
    AddFolderTest()
    {
        // The dialog shows only when a test asks for it.
        SetWalkProgressDelay(std::chrono::hours(1));
        // A default walk should take four of these files. bin.dat falls to the binary check,
        // ignored.txt to the .gitignore, and the two dot files to the rule for hidden files; the
        // nested folders show that the walk goes deeper than one level.
        tree.Write("a.txt", "alpha\n");
        tree.Write("b.md", "beta\n");
        tree.Write("bin.dat", kBinary);
        tree.Write("ignored.txt", "ignored\n");
        tree.Write(".gitignore", "ignored.txt\n");
        tree.Write(".hidden.txt", "hidden\n");
        tree.Write("sub/c.txt", "gamma\n");
        tree.Write("sub/deep/d.txt", "delta\n");
    }
    // The delay is set for the process and not for one frame, so the hour set by the constructor
    // would otherwise stay in force for later tests.
    ~AddFolderTest() override { SetWalkProgressDelay(std::chrono::milliseconds(300)); }

    // Opens a file from outside the tree. It takes index 0, which is why AddedFiles starts
    // counting at 1.
    MyFrame* OpenOther() { return harness.Open(guitest::StringArray({other.Write("x.txt", "x\n")})); }

    // The selection after the file opened first, as paths in the tree.
    std::vector<wxString> AddedFiles(MyFrame& frame) const
    {
        std::vector<wxString> added;
        for (std::size_t index = 1; index < frame.Files().size(); ++index) {
            wxString path = frame.Files()[index];
            // StartsWith writes the remainder into path only if the prefix matches: the tree's
            // path followed by "/sub/c.txt" becomes "sub/c.txt", while a file from elsewhere keeps
            // its full path and shows up in a failed comparison.
            path.StartsWith(tree.Path() + "/", &path);
            added.push_back(path);
        }
        return added;
    }

    guitest::TempDir tree;
    guitest::TempDir other;
    guitest::FrameHarness harness;
};

FolderWalkChoice Choice(bool subfolders, const char* include, const char* exclude, bool hidden, bool ignoreFiles,
                        bool skipBinary)
{
    FolderWalkChoice choice;
    choice.subfolders = subfolders;
    choice.include = include;
    choice.exclude = exclude;
    choice.hidden = hidden;
    choice.ignoreFiles = ignoreFiles;
    choice.skipBinary = skipBinary;
    return choice;
}

// One walk and its outcome: the files in the exact order they must join the selection, and the
// note the frame shows about those left out.
struct WalkRow {
    const char* name;
    FolderWalkChoice choice;
    std::vector<wxString> files;
    wxString note;
};

TEST_F(AddFolderTest, EachChoiceTakesItsFilesInPathOrder)
{
    // The note counts a binary file only if the walk would have taken it otherwise. With "*.txt"
    // bin.dat does not match and the note is empty, and in the last row it is taken. The doubled
    // space in the third row must not produce an empty pattern.
    const WalkRow rows[] = {
        {"defaults", FolderWalkChoice(), {"a.txt", "b.md", "sub/c.txt", "sub/deep/d.txt"},
         "Left out 1 binary file."},
        {"no subfolders, text files", Choice(false, "*.txt", "", false, true, true), {"a.txt"}, ""},
        {"two patterns, a folder left out", Choice(true, "*.txt  *.md", "deep/", false, true, true),
         {"a.txt", "b.md", "sub/c.txt"}, ""},
        {"everything", Choice(true, "", "", true, false, false),
         {".gitignore", ".hidden.txt", "a.txt", "b.md", "bin.dat", "ignored.txt", "sub/c.txt", "sub/deep/d.txt"},
         ""},
    };
    for (const WalkRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new frame for each row, closed at the end of the round, so that no file is already
        // selected when the folder is added.
        MyFrame* frame = OpenOther();
        frame->AddFolder(tree.Path(), row.choice);
        EXPECT_EQ(AddedFiles(*frame), row.files);
        EXPECT_EQ(frame->WalkNote(), row.note);
        EXPECT_TRUE(harness.Close());
    }
}

// Files met again (selected already, or a hard link of one met in the walk)
// are left out in one line, not a warning each.
TEST_F(AddFolderTest, RepeatsAreLeftOutInOneLine)
{
    // b.md is selected beforehand and so keeps the first place; it does not move to where path
    // order would put it.
    MyFrame* frame = harness.Open(guitest::StringArray({tree.PathOf("b.md")}));
    // Makes sub/hard.txt a second name of a.txt. In path order a.txt is met first and stays, and
    // the link is the repeat.
    ASSERT_EQ(::link(tree.PathOf("a.txt").fn_str(), tree.PathOf("sub/hard.txt").fn_str()), 0);
    // Discards what opening the frame may have logged, so the check for warnings at the end
    // concerns AddFolder alone.
    guitest::ClearLog();
    frame->AddFolder(tree.Path(), FolderWalkChoice());
    EXPECT_EQ(frame->Files(), guitest::StringArray({tree.PathOf("b.md"), tree.PathOf("a.txt"), tree.PathOf("sub/c.txt"),
                                                    tree.PathOf("sub/deep/d.txt")}));
    // The two repeats are b.md, selected already, and sub/hard.txt, which is the same file as
    // a.txt.
    EXPECT_EQ(frame->WalkNote(), "Left out 1 binary file and 2 files reached twice.");
    EXPECT_TRUE(guitest::LoggedWarnings().empty());
}

TEST_F(AddFolderTest, CancellingTheWalkAddsNothing)
{
    MyFrame* frame = OpenOther();
    // Without a delay the progress dialog opens even for this small tree. The expectations below
    // need that, since a dialog that never appears fails the test.
    SetWalkProgressDelay(std::chrono::milliseconds(0));
    wxTEST_DIALOG(frame->AddFolder(tree.Path(), FolderWalkChoice()), wxExpectModal<WalkProgressDialog>(true));
    // Only x.txt is left: files found before the cancel are not added in part.
    EXPECT_EQ(frame->Files().size(), 1u);
    // The same walk, now allowed to finish, shows that the cancelled one left nothing behind that
    // blocks or alters a new one.
    wxTEST_DIALOG(frame->AddFolder(tree.Path(), FolderWalkChoice()), wxExpectModal<WalkProgressDialog>(false));
    EXPECT_EQ(AddedFiles(*frame), (std::vector<wxString>{"a.txt", "b.md", "sub/c.txt", "sub/deep/d.txt"}));
}

// A drop or Add file(s), a list and the start take folders as lnw -r does
// by default.
TEST_F(AddFolderTest, FoldersGivenOtherwiseAreWalkedByDefault)
{
    const std::vector<wxString> walked = {"a.txt", "b.md", "sub/c.txt", "sub/deep/d.txt"};
    MyFrame* frame = OpenOther();
    frame->AddFiles(guitest::StringArray({tree.Path()}));
    EXPECT_EQ(AddedFiles(*frame), walked);

    // The list names x.txt without a folder and the tree by its full path. x.txt has to be found
    // and take index 0, or the comparison would start one file too late.
    const wxString list = other.Write("list", "x.txt\n" + tree.Path().utf8_string() + "\n");
    frame->OpenFileWithFileList(list);
    EXPECT_EQ(AddedFiles(*frame), walked);
    EXPECT_TRUE(harness.Close());

    // The folder is given when the frame is opened, after a plain file that again fills index 0.
    frame = harness.Open(guitest::StringArray({other.PathOf("x.txt"), tree.Path()}));
    EXPECT_EQ(AddedFiles(*frame), walked);
}

// A selection keeps pages for its first files only; a file looked at later
// takes the place of the page seen longest ago.
TEST_F(AddFolderTest, ALargeSelectionKeepsFewPages)
{
    guitest::TempDir many;
    for (int file = 0; file < 30; ++file)
        many.Write(wxString::Format("f%02d.txt", file), "line\n");
    MyFrame* frame = OpenOther();
    frame->AddFolder(many.Path(), FolderWalkChoice());
    // Thirty files from the folder and x.txt; the limit applies to pages and not to the selection
    // itself.
    ASSERT_EQ(frame->Files().size(), 31u);
    wxNotebook* pages = frame->FileNotebook();
    EXPECT_EQ(pages->GetPageCount(), FileSelection::kPageLimit);

    // Index 25 is f24.txt because x.txt holds index 0. The file has no page yet, so one must be
    // removed: the count stays at the limit, the new page comes last and is selected.
    frame->ShowFile(25);
    EXPECT_EQ(pages->GetPageCount(), FileSelection::kPageLimit);
    EXPECT_EQ(frame->Files()[25], many.PathOf("f24.txt"));
    EXPECT_EQ(pages->GetSelection(), static_cast<int>(FileSelection::kPageLimit) - 1);
    EXPECT_EQ(pages->GetPageText(pages->GetSelection()), "f24.txt");
    // x.txt keeps its page at the front, and the pages behind it move up by one after f00.txt has
    // gone.
    EXPECT_EQ(pages->GetPageText(0), "x.txt");
    EXPECT_EQ(pages->GetPageText(1), "f01.txt") << "f00.txt, the page seen longest ago, made room";
    // The example lines now belong to f24.txt, which has a single line.
    EXPECT_EQ(frame->ExampleLines().Count(), 1u);
    frame->ShowFile(0);
    EXPECT_EQ(pages->GetPageText(pages->GetSelection()), "x.txt");
}

TEST_F(AddFolderTest, TheDialogShowsAndGivesTheChoice)
{
    MyFrame* frame = OpenOther();
    // Each flag is the opposite of how a default walk behaves, so a control that was never set
    // from the given choice would be noticed.
    const FolderWalkChoice given = Choice(false, "*.txt", "build/", true, false, false);
    AddFolderDialog dialog(frame, tree.Path(), given);
    ASSERT_TRUE(dialog.IsLoaded());
    const FolderWalkChoice got = dialog.Choice();
    EXPECT_EQ(got.subfolders, false);
    EXPECT_EQ(got.include, "*.txt");
    EXPECT_EQ(got.exclude, "build/");
    EXPECT_EQ(got.hidden, true);
    EXPECT_EQ(got.ignoreFiles, false);
    EXPECT_EQ(got.skipBinary, false);
    // The dialog is not shown; its controls are changed directly. Choice() reads them anew at each
    // call and trims the blanks around the patterns.
    XRCCTRL(dialog, "include_patterns", wxTextCtrl)->ChangeValue("  *.md ");
    XRCCTRL(dialog, "skip_binary_files", wxCheckBox)->SetValue(true);
    EXPECT_EQ(dialog.Choice().include, "*.md");
    EXPECT_TRUE(dialog.Choice().skipBinary);
}

TEST_F(AddFolderTest, TheChoiceIsRemembered)
{
    harness.Config().SetWalkChoice(Choice(false, "*.txt *.md", "build/", true, false, false));
    // The configuration object is deleted first, so the choice read next must come from what was
    // stored and not from a live object.
    harness.DeleteConfig();
    const FolderWalkChoice stored = MyFileConfig::StoredWalkChoice("lnwright");
    EXPECT_EQ(stored.subfolders, false);
    EXPECT_EQ(stored.include, "*.txt *.md");
    EXPECT_EQ(stored.exclude, "build/");
    EXPECT_EQ(stored.hidden, true);
    EXPECT_EQ(stored.ignoreFiles, false);
    EXPECT_EQ(stored.skipBinary, false);
    const WalkRules rules = WalkRulesOf(stored);
    EXPECT_EQ(rules.include, (std::vector<std::string>{"*.txt", "*.md"}));
    // The rule has the opposite sense to the setting: skipBinary false means that binary files are
    // taken.
    EXPECT_TRUE(rules.binary);
    // An escaped blank belongs to its pattern, while the tab separates two. The backslash stays in
    // the result for the pattern matching to interpret.
    EXPECT_EQ(SplitPatterns("a\\ b.txt\t*.md"), (std::vector<std::string>{"a\\ b.txt", "*.md"}));
}

}  // namespace
