// The whole start-up and shut-down path of LinewrightApp.

#include <filesystem>
#include <new>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/html/helpctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/linewright_app.h"
#include "support/fresh_start_test.h"
#include "support/gui_test.h"

namespace fs = std::filesystem;

namespace {

// Runs in a working directory of its own, from resources that start-up loads itself.
class StartUpTest : public FreshStartTest {
protected:
    // A working directory holding the given files of the source tree's data/.
    void EnterWorkDir(std::initializer_list<const char*> dataFiles)
    {
        const fs::path source = fs::path(guitest::WorkDir().utf8_string()) / "data";
        const fs::path target = fs::path(folder.Path().utf8_string()) / "data";
        for (const char* file : dataFiles) {
            // copy_file does not create folders, so each file's parent is made first; dialogs/
            // would otherwise be missing.
            fs::create_directories((target / file).parent_path());
            fs::copy_file(source / file, target / file);
        }
        ASSERT_TRUE(wxSetWorkingDirectory(folder.Path()));
    }

    // The resources a full start-up needs. A file that start-up begins to load has to be added
    // here, as an absent one ends start-up before the start screen.
    void EnterCompleteWorkDir()
    {
        EnterWorkDir({"dialogs/start_screen.xrc", "main_panel.xrc", "dialogs/preferences.xrc",
                      "dialogs/processing_progress.xrc", "dialogs/add_folder.xrc", "dialogs/walk_progress.xrc"});
    }

    MyFrame* TopFrame() const { return dynamic_cast<MyFrame*>(wxTheApp->GetTopWindow()); }

    // Runs start-up with one file chosen at the start screen; the main frame,
    // or null when start-up did not get that far.
    MyFrame* StartOnOneFile()
    {
        bool started = false;
        wxTEST_DIALOG(started = guitest::RunStartUp(),
                      wxExpectModal<StartScreenDialog>::Files(
                          guitest::StringArray({folder.Write("a.txt", "alpha\n")})));
        return started ? TopFrame() : nullptr;
    }

    // Goes through wx's own list of top-level windows, for the case where the test has no pointer
    // to the frame. A closed frame stays in that list until it is deleted, so true means really
    // gone.
    static bool NoMainFrameLeft()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<MyFrame*>(window))
                return false;
        return true;
    }

    guitest::TempDir folder;
};

TEST_F(StartUpTest, StartsAtTheStoredStateAndShutDownWritesEveryKey)
{
    EnterCompleteWorkDir();
    guitest::WriteBytes(guitest::UserConfigPath(),
                        "[Look/Main/Resolution]\nWidth=640\nHeight=480\n"
                        "[Look/Main/Position]\nX=20\nY=30\n"
                        "[Preferences/CommandLine]\nLastCommand=[C] [T]\n");
    const wxArrayString files = guitest::StringArray(
        {folder.Write("a.txt", "alpha\n"), folder.Write("b.txt", "beta\n")});

    bool started = false;
    wxTEST_DIALOG(started = guitest::RunStartUp(), wxExpectModal<StartScreenDialog>::Files(files));
    ASSERT_TRUE(started);
    wxWeakRef<MyFrame> frame = TopFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->IsShown());
    // The current file's name and folder, then the program's name.
    const wxString current = frame->Files()[frame->FileNotebook()->GetSelection()];
    EXPECT_EQ(frame->GetTitle(), current.AfterLast('/') + " - " + folder.Path() + " - Linewright");
    EXPECT_EQ(frame->Files(), files);
    EXPECT_EQ(frame->CommandLine()->GetValue(), "[C] [T]");
    ASSERT_TRUE(guitest::App().Config());
    EXPECT_TRUE(guitest::App().HelpController());
    EXPECT_EQ(frame->Config(), guitest::App().Config());
    // The window system may place the window a little later. The result of the wait is not
    // checked, as the comparison after it prints the actual position on failure.
    guitest::YieldUntil([&frame] { return frame->GetPosition() == wxPoint(20, 30); }, 2000);
    EXPECT_EQ(frame->GetPosition(), wxPoint(20, 30));
    EXPECT_EQ(frame->GetSize(), wxSize(640, 480));

    // New values, different from the stored ones, so that the file read at the end can tell a
    // fresh write from the old content.
    frame->CommandLine()->SetValue("[U][T]");
    frame->SetSize(660, 500);
    guitest::YieldUntil([&frame] { return frame->GetSize() == wxSize(660, 500); });
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    frame->ProcessWindowEvent(exit);
    ASSERT_TRUE(guitest::YieldUntil([&frame] { return !frame; }));
    EXPECT_EQ(guitest::RunShutDown(), 0);
    EXPECT_FALSE(guitest::App().Config());
    EXPECT_FALSE(guitest::App().HelpController());

    // A second reader on the same file, opened after shut-down so that it sees what reached the
    // disk.
    wxFileConfig written(wxEmptyString, wxEmptyString, guitest::UserConfigPath(), wxEmptyString,
                         wxCONFIG_USE_LOCAL_FILE);
    // Counts the entries of all groups. A key added to or removed from the stored settings changes
    // this number.
    EXPECT_EQ(written.GetNumberOfEntries(true), 31u);
    EXPECT_EQ(written.Read("/ProgramName", ""), "Linewright");
    EXPECT_EQ(written.Read("/ProgramVersion", ""), "0.01");
    EXPECT_EQ(written.Read("/Preferences/CommandLine/LastCommand", ""), "[U][T]");
    EXPECT_EQ(written.Read("/Look/Main/Resolution/Width", 0L), 660);
    EXPECT_EQ(written.Read("/Look/Main/Resolution/Height", 0L), 500);
    // The default of 1 differs from the expected 0, so a missing key fails and does not pass as
    // not maximized.
    EXPECT_EQ(written.Read("/Look/Main/Maximized", 1L), 0);
}

TEST_F(StartUpTest, ExitOnTheStartScreenEndsWithoutConfiguration)
{
    EnterCompleteWorkDir();
    bool started = true;
    wxTEST_DIALOG(started = guitest::RunStartUp(), wxExpectModal<StartScreenDialog>::Exit());
    EXPECT_FALSE(started);
    EXPECT_EQ(LinewrightApp::NotStartedStatus(), 0) << "leaving is a normal exit";
    EXPECT_FALSE(guitest::App().Config());
    EXPECT_FALSE(guitest::App().HelpController());
    EXPECT_TRUE(NoMainFrameLeft());
    // Lets queued events run first, so that a late write of the file would still be caught.
    guitest::ProcessPending();
    EXPECT_FALSE(guitest::FileExists(guitest::UserConfigPath()));
}

// One incomplete data/ folder: present is what is copied into it, and startScreenLoaded tells how
// far loading got before it stopped.
struct MissingResourceRow {
    const char* name;
    std::initializer_list<const char*> present;
    const char* failing;  // the file the loader complains about
    bool startScreenLoaded;
};

// Files load in order and the first failure ends it. In the first row start_screen.xrc loads,
// main_panel.xrc is absent, and preferences.xrc stays unloaded although it is there. In the second
// the start screen's own file fails at once.
const MissingResourceRow MissingResourceRows[] = {
    {"no main panel", {"dialogs/start_screen.xrc", "dialogs/preferences.xrc"}, "main_panel.xrc",
     true},
    {"no data folder", {}, "start_screen.xrc", false},
};

TEST_F(StartUpTest, MissingResourceStopsBeforeTheStartScreen)
{
    for (const MissingResourceRow& row : MissingResourceRows) {
        SCOPED_TRACE(row.name);
        guitest::TempDir workDir;
        ASSERT_TRUE(wxSetWorkingDirectory(workDir.Path()));
        folder.Write("unused", "");
        {
            const fs::path source = fs::path(guitest::WorkDir().utf8_string()) / "data";
            const fs::path target = fs::path(workDir.Path().utf8_string()) / "data";
            for (const char* file : row.present) {
                fs::create_directories((target / file).parent_path());
                fs::copy_file(source / file, target / file);
            }
        }
        // Errors are gathered from here on, so the search below sees those of this start-up alone.
        guitest::ClearLog();
        // Any dialog shown here fails the test: the start screen must not appear.
        EXPECT_FALSE(guitest::RunStartUp());
        EXPECT_EQ(LinewrightApp::NotStartedStatus(), 1);
        EXPECT_EQ(wxXmlResource::Get()->GetResourceNode("start_screen") != nullptr,
                  row.startScreenLoaded);
        EXPECT_FALSE(wxXmlResource::Get()->GetResourceNode("main_panel"));
        EXPECT_FALSE(wxXmlResource::Get()->GetResourceNode("preferences_dialog"));
        EXPECT_FALSE(guitest::App().Config());
        EXPECT_FALSE(guitest::FileExists(guitest::UserConfigPath()));
        bool complained = false;
        for (const wxString& error : guitest::LoggedErrors())
            complained = complained || error.Contains(row.failing);
        EXPECT_TRUE(complained);
        guitest::ClearLog();
        // The start screen loaded by the first row would still be there for the second, which
        // expects it to be absent.
        guitest::UnloadResources();
        // Goes back before workDir is deleted at the end of the pass, so that the process does not
        // stand in a removed folder.
        wxSetWorkingDirectory(guitest::WorkDir());
    }
}

TEST_F(StartUpTest, HelpBookIsTheOneInTheWorkingDirectory)
{
    EnterCompleteWorkDir();
    guitest::WriteHelpBook(folder.PathOf("lnw.htb"), "Manual beside the program");
    wxWeakRef<MyFrame> frame = StartOnOneFile();
    ASSERT_TRUE(frame);
    wxCommandEvent help(wxEVT_MENU, wxID_HELP);
    frame->ProcessWindowEvent(help);
    wxHtmlHelpController* controller = guitest::App().HelpController();
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->GetFrame());
    controller->Quit();
    frame->Close(true);
    ASSERT_TRUE(guitest::YieldUntil([&frame] { return !frame; }));
    EXPECT_EQ(guitest::RunShutDown(), 0);
}

TEST_F(StartUpTest, FrameWithoutUsableFileEndsTheProgramAndStoresNothing)
{
    EnterCompleteWorkDir();
    guitest::WriteBytes(guitest::UserConfigPath(),
                        "[Look/Main/Resolution]\nWidth=640\n"
                        "[Preferences/CommandLine]\nLastCommand=kept\n");
    bool started = false;
    // The dialogs must come in this order: an empty list is chosen, two messages follow, the start
    // screen returns and Exit ends it. Start-up still reports true; it is the frame that ends the
    // program.
    wxTEST_DIALOG(started = guitest::RunStartUp(),
                  wxExpectModal<StartScreenDialog>::FileList(folder.Write("list.txt", "")),
                  guitest::ExpectMessageBox(wxID_OK).Describe("the list is empty"),
                  guitest::ExpectMessageBox(wxID_OK).Describe("no file is open"),
                  wxExpectModal<StartScreenDialog>::Exit());
    EXPECT_TRUE(started);
    ASSERT_TRUE(guitest::YieldUntil(NoMainFrameLeft));
    EXPECT_EQ(guitest::RunShutDown(), 0);

    wxFileConfig written(wxEmptyString, wxEmptyString, guitest::UserConfigPath(), wxEmptyString,
                         wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(written.Read("/Preferences/CommandLine/LastCommand", ""), "kept");
    EXPECT_EQ(written.Read("/Look/Main/Resolution/Width", 0L), 640);
    // Height was not in the file at the start. Getting the default of -1 back shows that no window
    // state was stored.
    EXPECT_EQ(written.Read("/Look/Main/Resolution/Height", 0L), -1);
}

// Every handler's out-of-memory ends in one place: the application's hook
// has the frame report it, and the frame closes, storing its state as usual.
TEST_F(StartUpTest, OutOfMemoryInAnyHandlerIsReportedByTheFrame)
{
    EnterCompleteWorkDir();
    wxWeakRef<MyFrame> frame = StartOnOneFile();
    ASSERT_TRUE(frame);
    frame->CommandLine()->SetValue("[U][T]");
    // Handlers bound at run time are tried before those in the event table, so this one takes the
    // Add command and no file dialog opens.
    frame->Bind(wxEVT_MENU, [](wxCommandEvent&) { throw std::bad_alloc(); }, wxID_ADD);

    guitest::MessageBoxRecord box;
    wxCommandEvent add(wxEVT_MENU, wxID_ADD);
    // HandleWindowEvent catches what a handler throws and passes it to the application's hook.
    // ProcessWindowEvent would let bad_alloc out into the test.
    wxTEST_DIALOG(frame->HandleWindowEvent(add), guitest::ExpectMessageBox(wxID_OK, &box));
    EXPECT_EQ(box.message, "Memory allocation error. Memory is probably full.\n"
                           "Application will be terminated.");
    EXPECT_EQ(box.caption, "Error");
    // Masked, so further style flags are allowed as long as these two are set.
    EXPECT_EQ(box.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    EXPECT_EQ(box.parent, frame.get());
    ASSERT_TRUE(guitest::YieldUntil([&frame] { return !frame; }));
    EXPECT_EQ(guitest::RunShutDown(), 0);

    wxFileConfig written(wxEmptyString, wxEmptyString, guitest::UserConfigPath(), wxEmptyString,
                         wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(written.Read("/Preferences/CommandLine/LastCommand", ""), "[U][T]");
}

}  // namespace
