// The start screen and the two file-choosing dialogs.

#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include "settings/my_file_config.h"
#include "support/gui_test.h"

namespace {

// Plays the user of the start screen and of the two file dialogs, without a real click or choice.
// ShowModalWhile runs the screen's modal loop and calls a lambda inside it, and that lambda has to
// end the loop by leaving the screen or choosing files. Dialogs opened from there are answered by
// wxTEST_DIALOG, which also records how they were asked. The outcome is then read from the modal
// result and the screen's public members. The last tests follow the remembered folder from the
// configuration into the dialogs and back from a choice.
const char* const Filters = "All files (*)|*|Text files (*.txt)|*.txt";

TEST(StartScreen, ResourceHoldsTheThreeButtons)
{
    StartScreenDialog screen(nullptr);
    for (const char* name : {"standard_file", "file_with_file_list", "exit"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(wxDynamicCast(screen.FindWindow(XRCID(name)), wxButton));
    }
    EXPECT_EQ(screen.GetIcons().GetIconCount(), 1u);
    EXPECT_TRUE(screen.m_files.IsEmpty());
    EXPECT_TRUE(screen.m_file_list_path.empty());
}

// The action takes the screen as an argument because each row is run on a new one.
struct LeaveRow {
    const char* way;
    std::function<void(StartScreenDialog&)> leave;
};

const LeaveRow LeaveRows[] = {
    {"exit button", [](StartScreenDialog& screen) { guitest::PressButton(screen, XRCID("exit")); }},
    {"window frame", [](StartScreenDialog& screen) { screen.Close(); }},
    {"Escape key",
     [](StartScreenDialog& screen) {
         // wxDialog treats Escape in its char hook handler, so the event is sent there directly
         // and needs no keyboard focus.
         wxKeyEvent escape(wxEVT_CHAR_HOOK);
         escape.m_keyCode = WXK_ESCAPE;
         escape.SetEventObject(&screen);
         screen.ProcessWindowEvent(escape);
     }},
};

TEST(StartScreen, ExitButtonWindowFrameAndEscapeCancel)
{
    for (const LeaveRow& row : LeaveRows) {
        SCOPED_TRACE(row.way);
        // A new screen for each row, so the empty members below cannot be owed to an earlier pass.
        StartScreenDialog screen(nullptr);
        const int result = guitest::ShowModalWhile(screen, [&] { row.leave(screen); });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_TRUE(screen.m_files.IsEmpty());
        EXPECT_TRUE(screen.m_file_list_path.empty());
    }
}

TEST(StartScreen, CancelledTextFileDialogKeepsItOpenForTheFileListChoice)
{
    StartScreenDialog screen(nullptr);
    guitest::FileDialogRecord asked;
    const wxString list = guitest::TempFile("list.txt", "a.txt\n");
    const int result = guitest::ShowModalWhile(screen, [&] {
        wxTEST_DIALOG(guitest::PressButton(screen, XRCID("standard_file")),
                      wxExpectModal<OpenFilesToProcessDialog>(wxID_CANCEL, &asked));
        // Cancelling the inner dialog must end that dialog alone; the start screen has to be still
        // in its modal loop.
        EXPECT_TRUE(screen.IsModal());
        // Makes the choice without another dialog and ends the modal loop with wxID_OK.
        screen.ChooseFileWithFileList(list);
    });
    EXPECT_EQ(asked.shown, 1);
    EXPECT_EQ(asked.parent, &screen);
    EXPECT_EQ(result, wxID_OK);
    // The flag tells which member holds the choice: false for the list path, true for m_files.
    EXPECT_FALSE(screen.m_standard_files);
    EXPECT_EQ(screen.m_file_list_path, list);
    EXPECT_TRUE(screen.m_files.IsEmpty());
}

TEST(StartScreen, CancelledFileListDialogKeepsItOpenForThreeTextFiles)
{
    StartScreenDialog screen(nullptr);
    guitest::FileDialogRecord asked;
    const wxArrayString three = guitest::StringArray(
        {guitest::TempFile("one.txt", "1\n"), guitest::TempFile("two.txt", "2\n"),
         guitest::TempFile("three.txt", "3\n")});
    const int result = guitest::ShowModalWhile(screen, [&] {
        wxTEST_DIALOG(guitest::PressButton(screen, XRCID("file_with_file_list")),
                      wxExpectModal<OpenFileWithFileListDialog>(wxID_CANCEL, &asked));
        EXPECT_TRUE(screen.IsModal());
        screen.ChooseStandardFiles(three);
    });
    EXPECT_EQ(asked.shown, 1);
    EXPECT_EQ(asked.parent, &screen);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(screen.m_standard_files);
    // The comparison includes the order, so the three files must come back as they were given.
    EXPECT_EQ(screen.m_files, three);
}

TEST(StartScreen, WithoutItsResourceItIsNeverShown)
{
    // The resource object is shared by the whole program, so this affects every later screen until
    // the file is loaded again at the end.
    ASSERT_TRUE(wxXmlResource::Get()->Unload("data/dialogs/start_screen.xrc"));
    {
        StartScreenDialog screen(nullptr);
        // There is no lambda to end a modal loop here, so the call has to return by itself.
        EXPECT_EQ(screen.ShowModal(), wxID_CANCEL);
    }
    guitest::ClearLog();  // the resource loader's own complaint
    // Later tests in the same process need the resource. The inner block has destroyed the screen
    // by now.
    ASSERT_TRUE(wxXmlResource::Get()->Load("data/dialogs/start_screen.xrc"));
}

// The expected differences between the two dialogs. The dialog is built by a function because its
// parent exists only once the test runs.
struct FileDialogRow {
    const char* title;
    bool multiple;
    std::function<std::unique_ptr<wxFileDialog>(wxWindow*)> make;
};

const FileDialogRow FileDialogRows[] = {
    {"Open text file(s)", true,
     [](wxWindow* parent) { return std::make_unique<OpenFilesToProcessDialog>(parent); }},
    {"Open file with file list", false,
     [](wxWindow* parent) { return std::make_unique<OpenFileWithFileListDialog>(parent); }},
};

TEST(FileDialogs, AskForExistingFilesWithBothFiltersAndLeaveTheWorkingDirectory)
{
    // A hidden window is not taken as the parent of a dialog.
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    parent->Show();
    for (const FileDialogRow& row : FileDialogRows) {
        SCOPED_TRACE(row.title);
        // Taken before the dialog is built, so a change by the constructor would be noticed as
        // well as one by showing it.
        const wxString before = wxGetCwd();
        // Destroyed at the end of each pass, before the parent. A dialog still alive then would be
        // deleted by its parent and again by this pointer.
        std::unique_ptr<wxFileDialog> dialog = row.make(parent);
        EXPECT_EQ(dialog->GetMessage(), row.title);
        EXPECT_EQ(dialog->GetWildcard(), Filters);
        EXPECT_EQ(dialog->GetFilterIndex(), 0);
        wxArrayString names;
        dialog->GetFilenames(names);
        // Accepts an empty list as well as a list of empty names; either way no file is suggested.
        for (const wxString& name : names)
            EXPECT_TRUE(name.empty()) << name;
        EXPECT_EQ(dialog->GetParent(), parent);
        const long style = dialog->GetWindowStyle();
        EXPECT_TRUE(style & wxFD_OPEN);
        EXPECT_TRUE(style & wxFD_FILE_MUST_EXIST);
        EXPECT_FALSE(style & wxFD_SAVE);
        EXPECT_FALSE(style & wxFD_CHANGE_DIR);
        // The masked bit is a number other than 1, so it is turned into a bool before it is
        // compared with one.
        EXPECT_EQ(bool(style & wxFD_MULTIPLE), row.multiple);
        wxTEST_DIALOG(EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL),
                      wxExpectAny(wxID_CANCEL).Describe(row.title));
        EXPECT_EQ(wxGetCwd(), before);
    }
    parent->Destroy();
}

}  // namespace

namespace {

// The file dialogs open in the folder last used; the start screen hands the
// folder of its choice back.
TEST(LastFolder, StartScreenDialogsOpenThereAndTheChoiceMovesIt)
{
    guitest::TempDir first, second;
    StartScreenDialog screen(nullptr);
    screen.m_folder = first.Path();
    guitest::FileDialogRecord files, list;
    const wxString chosen = second.Write("a.txt", "a\n");
    const int result = guitest::ShowModalWhile(screen, [&] {
        wxTEST_DIALOG(guitest::PressButton(screen, XRCID("standard_file")),
                      wxExpectModal<OpenFilesToProcessDialog>(wxID_CANCEL, &files));
        // The first dialog was cancelled, so this one must still open in the first folder.
        wxTEST_DIALOG(guitest::PressButton(screen, XRCID("file_with_file_list")),
                      wxExpectModal<OpenFileWithFileListDialog>(wxID_CANCEL, &list));
        screen.ChooseStandardFiles(guitest::StringArray({chosen}));
    });
    EXPECT_EQ(files.directory, first.Path());
    EXPECT_EQ(list.directory, first.Path());
    EXPECT_EQ(result, wxID_OK);
    // The choice was second/a.txt, so the folder handed back is the one holding that file.
    EXPECT_EQ(screen.m_folder, second.Path());
}

TEST(LastFolder, FrameDialogsOpenInTheStoredFolder)
{
    guitest::TempDir folder;
    guitest::FrameHarness harness;
    // Set before the frame is opened, and nothing is written into this folder, so the dialogs can
    // know it only from the configuration.
    harness.Config().LastFolder = folder.Path();
    MyFrame* frame = harness.Open(guitest::StringArray({guitest::TempFile("x.txt", "x\n")}));
    guitest::FileDialogRecord added, list;
    wxCommandEvent add(wxEVT_MENU, wxID_ADD), open(wxEVT_MENU, ID_OPEN_WITH_FILE_LIST);
    wxTEST_DIALOG(frame->ProcessWindowEvent(add),
                  wxExpectModal<OpenFilesToProcessDialog>(wxID_CANCEL, &added));
    wxTEST_DIALOG(frame->ProcessWindowEvent(open),
                  wxExpectModal<OpenFileWithFileListDialog>(wxID_CANCEL, &list));
    EXPECT_EQ(added.directory, folder.Path());
    EXPECT_EQ(list.directory, folder.Path());
}

// Leaves the start screen, noting the folder it was given.
class StartScreenFolder : public wxExpectModalBase<StartScreenDialog, StartScreenFolder> {
public:
    // Keeps the pointer, so the string must outlive the expectation.
    explicit StartScreenFolder(wxString* folder) : folder(folder) {}

protected:
    // The function is const, yet it may write the string because only the pointer is a member. The
    // returned id becomes the result of ShowModal, and the screen itself is not shown.
    int OnInvoked(StartScreenDialog* dialog) const override
    {
        *folder = dialog->m_folder;
        return wxID_CANCEL;
    }

private:
    wxString* folder;
};

TEST(LastFolder, StartUpOpensTheStartScreenAtTheStoredFolder)
{
    guitest::RemoveUserConfig();
    // Written as text, so start-up has to read the real configuration file. The folder is compared
    // as a string only and need not exist.
    guitest::WriteBytes(guitest::UserConfigPath(), "[FileDialogs]\nLastFolder=/srv/texts\n");
    wxString folder;
    // Starts as true so that the false expected below must come from the start-up call: leaving
    // the start screen ends the start.
    bool started = true;
    wxTEST_DIALOG(started = guitest::RunStartUp(), StartScreenFolder(&folder));
    EXPECT_FALSE(started);
    EXPECT_EQ(folder, "/srv/texts");
    // Keeps the stored folder from reaching tests that run later.
    guitest::RemoveUserConfig();
}

}  // namespace
