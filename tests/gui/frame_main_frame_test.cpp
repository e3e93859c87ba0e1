// The main frame as a window: identity, panel, menus, accelerators, About,
// help and the fatal reports.

#include <functional>

#include <gtest/gtest.h>
#include <wx/aboutdlg.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "frame/recent_files.h"
#include "language/command.h"
#include "processing/example_list.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

namespace {

// Opens a real main frame on two small temporary files and checks what it shows, stores and
// answers. Settings put into harness.Config() before the frame is opened are what it starts with,
// and the same object is read again after the frame has closed to see what it stored. Menu items
// and accelerators are compared row by row with tables, and commands are sent as events straight
// to the frame, so no real mouse or keyboard is needed. Tests that open several frames in turn
// wait for one to be gone before opening the next. The manual has a derived fixture that loads a
// help book first.
class FrameTest : public testing::Test {
protected:
    // Writes both files anew at each call, so a loop can call it again once the earlier frame has
    // gone. Any setting the frame must start with has to be in harness.Config() before this call.
    MyFrame* OpenTwoFiles()
    {
        return harness.Open(guitest::StringArray(
            {folder.Write("a.txt", "alpha\nbeta\n"), folder.Write("b.txt", "gamma\n")}));
    }

    // Declared before the harness, so it is destroyed after it: the files still exist while the
    // harness is torn down.
    guitest::TempDir folder;
    guitest::FrameHarness harness;
};

TEST_F(FrameTest, IsTheNamedTopLevelFrameWithStatusBarAndIcon)
{
    MyFrame* frame = OpenTwoFiles();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetId(), ID_MAIN_FRAME);
    EXPECT_EQ(frame->GetName(), "frame");
    // The current file's name and folder, then the program's name.
    const wxString current = frame->Files()[frame->FileNotebook()->GetSelection()];
    // The notebook's selection also indexes Files(), so pages and files must keep the same order.
    // With a.txt current in /tmp/x the title is "a.txt - /tmp/x - Linewright".
    EXPECT_EQ(frame->GetTitle(), current.AfterLast('/') + " - " + folder.Path() + " - Linewright");
    EXPECT_EQ(frame->GetParent(), nullptr);
    // The default style is a set of several bits. Masking and comparing demands all of them, where
    // a plain test for non-zero would pass with just one.
    EXPECT_EQ(frame->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, wxDEFAULT_FRAME_STYLE);
    EXPECT_TRUE(frame->IsShown());
    wxStatusBar* statusBar = frame->GetStatusBar();
    ASSERT_TRUE(statusBar);
    EXPECT_EQ(statusBar->GetFieldsCount(), 2);  // the preview, then line ends and encoding
    EXPECT_EQ(statusBar->GetName(), "status_line");
    ASSERT_EQ(frame->GetIcons().GetIconCount(), 1u);
    const wxIcon icon = frame->GetIcons().GetIconByIndex(0);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 16);
    EXPECT_EQ(icon.GetHeight(), 16);
}

TEST_F(FrameTest, MainPanelHoldsNotebookCommandLineAndButtons)
{
    MyFrame* frame = OpenTwoFiles();
    ASSERT_TRUE(frame->FileNotebook());
    EXPECT_EQ(frame->FileNotebook()->GetPageCount(), 2u);
    wxTextCtrl* commandLine = frame->CommandLine();
    ASSERT_TRUE(commandLine);
    EXPECT_TRUE(commandLine->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_FALSE(commandLine->IsMultiLine());
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (int id : {int(XRCID("start")), int(wxID_OPEN), int(wxID_PREFERENCES), int(wxID_EXIT)}) {
        SCOPED_TRACE(id);
        // The cast yields null both for a missing window and for one of another class, so one
        // check covers both.
        EXPECT_TRUE(wxDynamicCast(frame->FindWindow(id), wxButton));
    }
}

TEST_F(FrameTest, OpensAtTheStoredSizeAndPosition)
{
    harness.Config().MainResolutionWidth = 700;
    harness.Config().MainResolutionHeight = 520;
    harness.Config().MainPositionX = 30;
    harness.Config().MainPositionY = 40;
    MyFrame* frame = OpenTwoFiles();
    // The window system places the frame some time after it is shown. The result of the wait is
    // ignored because the expectations below report the actual values if the time runs out.
    guitest::YieldUntil([frame] { return frame->GetPosition() == wxPoint(30, 40); }, 2000);
    EXPECT_EQ(frame->GetSize(), wxSize(700, 520));
    EXPECT_EQ(frame->GetPosition(), wxPoint(30, 40));
}

TEST_F(FrameTest, NeverSmallerThanItsControls)
{
    // 120 by 90 is chosen to be smaller than the controls need, so the stored size must lose
    // against the minimum size.
    harness.Config().MainResolutionWidth = 120;
    harness.Config().MainResolutionHeight = 90;
    MyFrame* frame = OpenTwoFiles();
    const wxSize minimum = frame->GetMinSize();
    // The toolkit applies the minimum when the window system answers.
    guitest::YieldUntil([frame, minimum] {
        return frame->GetSize().GetWidth() >= minimum.GetWidth() &&
               frame->GetSize().GetHeight() >= minimum.GetHeight();
    });
    // A wait that timed out shows up here. The frame may be larger than the minimum, hence no
    // exact comparison.
    EXPECT_GE(frame->GetSize().GetWidth(), minimum.GetWidth());
    EXPECT_GE(frame->GetSize().GetHeight(), minimum.GetHeight());
    // Every button of the panel lies inside the client area.
    const wxRect client(frame->GetClientSize());
    for (int id : {int(XRCID("start")), int(wxID_OPEN), int(wxID_PREFERENCES), int(wxID_EXIT)}) {
        wxWindow* button = frame->FindWindow(id);
        ASSERT_TRUE(button);
        // A button's own position is relative to its direct parent, so it goes through screen
        // coordinates to reach the frame's client coordinates, in which the client rectangle
        // starts at (0, 0). Contains then asks for the whole button, not just a corner.
        const wxRect rect(frame->ScreenToClient(button->GetScreenPosition()), button->GetSize());
        EXPECT_TRUE(client.Contains(rect)) << id;
    }
}

// One expected menu item. The rows of one menu must stand in the order of its items, because the
// test derives each item's index by counting rows.
struct MenuRow {
    size_t menu;
    const char* label;  // null for a separator
    // wxID_ANY marks the submenu; that row's id is not compared.
    int id;
    const char* help;
};

const MenuRow MenuRows[] = {
    {0, "&Open file(s)...\tCtrl+O", wxID_OPEN, "Opens a file (or more files) for transformation"},
    {0, "Open file with file &list...\tCtrl+L", ID_OPEN_WITH_FILE_LIST,
     "Transforms more files using a file with file list"},
    {0, "Open &recent", wxID_ANY, "Opens a file or folder opened lately"},  // a submenu
    {0, "&Add file(s)...\tCtrl+A", wxID_ADD, "Adds file (or more files) to the selection"},
    {0, "Add fol&der...\tCtrl+Shift+A", ID_ADD_FOLDER,
     "Adds the files of a folder (and its subfolders) to the selection"},
    {0, "&Close current file\tCtrl+W", wxID_CLOSE, "Closes currently shown file"},
    {0, nullptr, wxID_SEPARATOR, ""},
    {0, "&Start processing\tCtrl+Enter", ID_START_PROCESSING, "Start with processing of opened files"},
    {0, "&Undo last processing", ID_UNDO_PROCESSING, MyFrame::kUndoProcessingHelp},
    {0, nullptr, wxID_SEPARATOR, ""},
    {0, "&Preferences...\tCtrl+P", wxID_PREFERENCES, "Opens a preferences dialog"},
    {0, "&Exit\tAlt+F4", wxID_EXIT, "Exits this application (How surprising)"},
    {1, "&Help\tF1", wxID_HELP, "Program manual"},
    {1, "&About...", wxID_ABOUT, "Boring information about this program"},
};

TEST_F(FrameTest, MenusHaveEveryItemInOrder)
{
    MyFrame* frame = OpenTwoFiles();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Help");
    // The row loop would not notice an item added after the last row, so the totals are checked
    // first. They must change together with the table: twelve rows for menu 0, two for menu 1.
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 12u);
    EXPECT_EQ(bar->GetMenu(1)->GetMenuItemCount(), 2u);

    // The next index to check in each menu. After the twelve rows of menu 0 the first row of menu
    // 1 still starts at index 0.
    size_t position[2] = {0, 0};
    for (const MenuRow& row : MenuRows) {
        const wxMenuItemList& items = bar->GetMenu(row.menu)->GetMenuItems();
        const size_t index = position[row.menu]++;
        SCOPED_TRACE(testing::Message() << "menu " << row.menu << " item " << index);
        ASSERT_LT(index, items.size());
        const wxMenuItem* item = items[index];
        // Checked for every row, separators included: just the row with wxID_ANY may be a submenu.
        EXPECT_EQ(item->IsSubMenu(), row.id == wxID_ANY);
        if (!row.label) {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        // The label is compared in full, with the ampersand of the mnemonic and the key text after
        // the tab.
        EXPECT_EQ(item->GetItemLabel(), row.label);
        EXPECT_EQ(item->GetHelp(), row.help);
        // Label and help of the submenu are checked by now; its id in the table is only a marker,
        // so the comparisons below would not fit it.
        if (row.id == wxID_ANY)
            continue;
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
        EXPECT_EQ(item->GetId(), row.id);
        EXPECT_EQ(item->GetHelp(), row.help);
    }
}

// A key combination and the command that the frame's table must give for it.
struct AcceleratorRow {
    int modifiers;
    int key;
    int command;  // wxNOT_FOUND: no entry
};

// The table holds more than the menu labels show: Ctrl+comma also opens the preferences, Ctrl+Q
// exits although the label names Alt+F4, and the Enter key of the number pad starts processing
// like the main one.
const AcceleratorRow AcceleratorRows[] = {
    {wxACCEL_CTRL, 'O', wxID_OPEN},
    {wxACCEL_CTRL, 'L', ID_OPEN_WITH_FILE_LIST},
    {wxACCEL_CTRL, 'A', wxID_ADD},
    {wxACCEL_CTRL | wxACCEL_SHIFT, 'A', ID_ADD_FOLDER},
    {wxACCEL_CTRL, 'W', wxID_CLOSE},
    {wxACCEL_CTRL, 'P', wxID_PREFERENCES},
    {wxACCEL_CTRL, ',', wxID_PREFERENCES},
    {wxACCEL_CTRL, WXK_RETURN, ID_START_PROCESSING},
    {wxACCEL_CTRL, WXK_NUMPAD_ENTER, ID_START_PROCESSING},
    {wxACCEL_CTRL, 'Q', wxID_EXIT},
    {wxACCEL_CTRL, WXK_PAGEUP, ID_PREVIOUS_FILE},
    {wxACCEL_CTRL, WXK_PAGEDOWN, ID_NEXT_FILE},
    // The labels alone carry these; plain Enter stays the command line's.
    {wxACCEL_NORMAL, WXK_F1, wxNOT_FOUND},
    {wxACCEL_ALT, WXK_F4, wxNOT_FOUND},
    {wxACCEL_CTRL, 'S', wxNOT_FOUND},
    {wxACCEL_NORMAL, WXK_RETURN, wxNOT_FOUND},
    {wxACCEL_NORMAL, 'O', wxNOT_FOUND},
};

TEST_F(FrameTest, AcceleratorTableHoldsTheCtrlKeys)
{
    MyFrame* frame = OpenTwoFiles();
    const wxAcceleratorTable* table = frame->GetAcceleratorTable();
    ASSERT_TRUE(table && table->IsOk());
    for (const AcceleratorRow& row : AcceleratorRows) {
        SCOPED_TRACE(testing::Message() << "key " << row.key << " modifiers " << row.modifiers);
        // The table is asked directly with a made-up key event, so the result does not depend on
        // keyboard focus. All three modifiers are set for each row, since they decide the match:
        // Ctrl+A adds files, Ctrl+Shift+A adds a folder.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = row.key;
        key.SetControlDown(row.modifiers & wxACCEL_CTRL);
        key.SetAltDown(row.modifiers & wxACCEL_ALT);
        key.SetShiftDown(row.modifiers & wxACCEL_SHIFT);
        EXPECT_EQ(table->GetCommand(key), row.command);
    }
}

// The toolkit's own About box shows these (GTK's is not modal, so the test
// reads what it is given).
TEST(AboutInfo, NameVersionIconLicenceAndWebsite)
{
    const wxAboutDialogInfo info = AboutInfo();
    EXPECT_EQ(info.GetName(), "Linewright");
    EXPECT_EQ(info.GetVersion(), "0.01");
    EXPECT_TRUE(info.HasIcon() && info.GetIcon().IsOk());
    // Just the beginning is compared, which leaves the rest of the licence text free to change.
    EXPECT_TRUE(info.GetLicence().StartsWith("MIT License\n")) << info.GetLicence();
    EXPECT_TRUE(info.HasWebSite());
    EXPECT_TRUE(info.GetWebSiteURL().StartsWith("https://")) << info.GetWebSiteURL();
}

TEST_F(FrameTest, ExitMenuButtonAndCloseBoxDestroyTheFrameWithoutAsking)
{
    for (const guitest::FrameCloseWay& way : guitest::FrameCloseWays) {
        SCOPED_TRACE(way.name);
        MyFrame* frame = OpenTwoFiles();
        way.close(*frame);
        // A top-level window is deleted later by the event loop, not inside the close call.
        // Waiting here proves that it went and clears the way for the next frame.
        EXPECT_TRUE(harness.WaitUntilDestroyed());
    }
}

// The report is a pointer to a member function, so the table can exist before any frame does and
// each row is called on a frame of its own.
struct FatalRow {
    const char* name;
    void (MyFrame::*report)();
    const char* message;
};

const FatalRow FatalRows[] = {
    {"memory", &MyFrame::ReportMemoryError,
     "Memory allocation error. Memory is probably full.\nApplication will be terminated."},
    {"internal", &MyFrame::ReportInternalError,
     "Serious internal error. Application will be terminated."},
};

TEST_F(FrameTest, FatalReportsShowTheErrorThenCloseAndStillStoreTheState)
{
    for (const FatalRow& row : FatalRows) {
        SCOPED_TRACE(row.name);
        MyFrame* frame = OpenTwoFiles();
        // Typed into the control only, so finding it in the configuration later proves that the
        // closing frame stored it.
        frame->CommandLine()->SetValue("[C] [T]");
        guitest::MessageBoxRecord box;
        // The parentheses around the member pointer are needed because a call binds more tightly
        // than ->*.
        wxTEST_DIALOG((frame->*row.report)(), guitest::ExpectMessageBox(wxID_OK, &box));
        EXPECT_EQ(box.message, row.message);
        EXPECT_EQ(box.caption, "Error");
        // Both bits must be set; other style bits are ignored.
        EXPECT_EQ(box.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
        EXPECT_EQ(box.parent, frame);
        EXPECT_TRUE(harness.WaitUntilDestroyed());
        EXPECT_EQ(harness.Config().LastCommand, "[C] [T]");
        // Without this reset the second row would pass on the value left by the first, even if its
        // frame stored nothing.
        harness.Config().LastCommand = "[T]";
    }
}

TEST_F(FrameTest, KeepLinesReachesTheCommand)
{
    // Starting once from each value covers the setting read at opening and a change in both
    // directions.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        harness.Config().KeepLines = keep;
        MyFrame* frame = OpenTwoFiles();
        ASSERT_TRUE(frame->GetCommand());
        EXPECT_EQ(frame->GetCommand()->KeepLineIfNoMatch(), keep);
        harness.Config().KeepLines = !keep;
        // The new value is put into the configuration first, then applied to the frame that is
        // already open, whose command must follow without reopening.
        frame->ApplyCommandPreferences();
        EXPECT_EQ(frame->GetCommand()->KeepLineIfNoMatch(), !keep);
        EXPECT_TRUE(harness.Close());
    }
}

TEST_F(FrameTest, LastCommandIsPutBackAndRefreshesTheExample)
{
    harness.Config().LastCommand = "[U][T]";
    harness.Config().RefreshAutomatically = true;
    MyFrame* frame = OpenTwoFiles();
    EXPECT_EQ(frame->CommandLine()->GetValue(), "[U][T]");
    wxListView* list = frame->CurrentList();
    ASSERT_TRUE(list);
    ASSERT_GE(list->GetItemCount(), 1);
    // The first line of a.txt is "alpha", and the stored command turns it into "ALPHA". The test
    // asks for no refresh itself, so this also shows that the example was filled on opening.
    EXPECT_EQ(list->GetItemText(0, ExampleList::NewColumn), "ALPHA");
}

class HelpTest : public FrameTest {
protected:
    void SetUp() override
    {
        const wxString book = folder.PathOf("manual.htb");
        guitest::WriteHelpBook(book, "Test manual");
        // A fatal failure here keeps the test body from running, so tests of this fixture can rely
        // on a loaded book.
        ASSERT_TRUE(harness.Help().Initialize(book));
    }
    void TearDown() override
    {
        // A test may have closed the viewer already, in which case there is no frame left to quit.
        if (harness.Help().GetFrame())
            harness.Help().Quit();
        // Lets the deferred deletion of the viewer finish while the harness still exists.
        guitest::ProcessPending();
    }
};

TEST_F(HelpTest, HelpItemShowsTheContents)
{
    MyFrame* frame = OpenTwoFiles();
    wxCommandEvent help(wxEVT_MENU, wxID_HELP);
    frame->ProcessWindowEvent(help);
    wxHtmlHelpFrame* helpFrame = harness.Help().GetFrame();
    ASSERT_TRUE(helpFrame);
    EXPECT_TRUE(helpFrame->IsShown());
}

// Esc and Ctrl+W close the manual, which opens centred on the main window.
TEST_F(HelpTest, TheManualOpensOverTheWindowAndClosesWithEscOrCtrlW)
{
    MyFrame* frame = OpenTwoFiles();
    // The second pass also shows that the manual can be opened again after it was closed.
    for (int key : {int(WXK_ESCAPE), int('W')}) {
        wxCommandEvent help(wxEVT_MENU, wxID_HELP);
        frame->ProcessWindowEvent(help);
        wxHtmlHelpFrame* viewer = harness.Help().GetFrame();
        ASSERT_TRUE(viewer);
        // Position plus half the size: a viewer at (100, 50) of 400 by 300 has its centre at (300,
        // 200).
        const wxPoint centre = viewer->GetScreenRect().GetPosition() + viewer->GetSize() / 2;
        const wxRect screen = wxDisplay(0u).GetClientArea();
        // A viewer that fills the screen in either direction cannot follow the frame's centre, so
        // the comparison is left out then. The tolerance of 2 absorbs the halves lost in integer
        // division.
        if (viewer->GetSize().x < screen.width && viewer->GetSize().y < screen.height) {
            const wxPoint frameCentre = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
            EXPECT_NEAR(centre.x, frameCentre.x, 2);
            EXPECT_NEAR(centre.y, frameCentre.y, 2);
        }
        wxKeyEvent press(wxEVT_CHAR_HOOK);
        press.m_keyCode = key;
        // Escape has to work alone, W only together with Ctrl.
        press.SetControlDown(key == 'W');
        press.SetEventObject(viewer);
        viewer->ProcessWindowEvent(press);
        // Asks the help controller rather than the viewer pointer, which is no longer valid once
        // the window is deleted.
        EXPECT_TRUE(guitest::YieldUntil([this] { return !harness.Help().GetFrame(); })) << "key " << key;
    }
}

TEST_F(FrameTest, OpenedFilesAreRecentAndOpenAgainFromTheMenu)
{
    MyFrame* frame = OpenTwoFiles();
    const wxString other = folder.Write("c.txt", "delta\n");
    frame->OpenFiles(guitest::StringArray({other}));
    ASSERT_GE(frame->Recent().Count(), 1u);
    EXPECT_EQ(frame->Recent().Path(0), other);

    frame->AddFiles(guitest::StringArray({folder.PathOf("a.txt")}));
    EXPECT_EQ(frame->Recent().Path(0), folder.PathOf("a.txt"));
    EXPECT_EQ(frame->Recent().Path(1), other);

    // The menu ids count from one and the list from zero: wxID_FILE2 is entry 1, here c.txt.
    wxCommandEvent recent(wxEVT_MENU, wxID_FILE2);
    frame->ProcessWindowEvent(recent);
    // Just c.txt is left, so a file chosen from the recent list replaces the selection instead of
    // joining it.
    EXPECT_EQ(frame->Files(), guitest::StringArray({other}));
}

// A folder added is recent with the choices it was walked with, kept across
// sessions, and opened again it is walked with them; gone, it leaves the list.
TEST_F(FrameTest, AddedFoldersAreRecentAndWalkedAgainWithTheirChoices)
{
    // A tree of its own, so that the walk cannot pick up the files of the fixture's folder.
    guitest::TempDir tree;
    tree.Write("a.txt", "alpha\n");
    tree.Write("b.md", "beta\n");
    tree.Write("sub/c.txt", "gamma\n");
    // Of the three files only a.txt passes: b.md fails the mask and sub/c.txt lies in a subfolder.
    // ignoreFiles is left at its default, which the check after reopening expects to be true.
    FolderWalkChoice choice;
    choice.subfolders = false;
    choice.include = "*.txt";
    choice.hidden = true;
    choice.skipBinary = false;
    MyFrame* frame = OpenTwoFiles();
    frame->AddFolder(tree.Path(), choice);
    ASSERT_GE(frame->Recent().Count(), 1u);
    EXPECT_TRUE(frame->Recent().At(0).folder);
    EXPECT_EQ(frame->Recent().Path(0), tree.Path());
    const wxMenuItem* item = frame->GetMenuBar()->FindItem(wxID_FILE1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetItemLabel(), "&1 " + tree.Path() + "/ (folder)");
    EXPECT_TRUE(harness.Close());
    // The digits 0110 stand for false, true, true, false, the same four values that are checked
    // after reopening. The mask, an empty field and the path follow. Other entries may come after
    // this one, so just the start is compared.
    EXPECT_TRUE(harness.Config().RecentFiles.StartsWith("\tfolder\t0110\t*.txt\t\t" + tree.Path() + "\n"))
        << harness.Config().RecentFiles;

    // A second session reads the list back from the configuration. Opening c.txt puts that file on
    // top, which moves the folder to entry 1 and so to wxID_FILE2.
    frame = harness.Open(guitest::StringArray({folder.Write("c.txt", "delta\n")}));
    ASSERT_GE(frame->Recent().Count(), 2u);
    // A reference into the list, so it is used only before the next command reorders the entries.
    const RecentFiles::Entry& kept = frame->Recent().At(1);
    EXPECT_TRUE(kept.folder);
    EXPECT_EQ(kept.path, tree.Path());
    EXPECT_EQ(kept.walk.include, "*.txt");
    EXPECT_EQ(std::vector<bool>({kept.walk.subfolders, kept.walk.hidden, kept.walk.ignoreFiles, kept.walk.skipBinary}),
              std::vector<bool>({false, true, true, false}));
    wxCommandEvent recent(wxEVT_MENU, wxID_FILE2);
    frame->ProcessWindowEvent(recent);
    EXPECT_EQ(frame->Files(), guitest::StringArray({tree.PathOf("a.txt")}));
    EXPECT_EQ(frame->Recent().Path(0), tree.Path()) << "the folder, not its files";

    // The folder was just reopened and is entry 0, so wxID_FILE1 now asks for something that is
    // gone from the disk.
    ASSERT_TRUE(wxFileName::Rmdir(tree.Path(), wxPATH_RMDIR_RECURSIVE));
    guitest::MessageBoxRecord box;
    wxCommandEvent again(wxEVT_MENU, wxID_FILE1);
    wxTEST_DIALOG(frame->ProcessWindowEvent(again), guitest::ExpectMessageBox(wxID_OK, &box));
    EXPECT_EQ(box.message, "The folder " + tree.Path() + " does not exist.");
    EXPECT_NE(frame->Recent().Path(0), tree.Path());
    // The failed request must leave the opened files as they were.
    EXPECT_EQ(frame->Files(), guitest::StringArray({tree.PathOf("a.txt")}));
}

TEST_F(HelpTest, HelpRequestOfTheFrameShowsTheContents)
{
    MyFrame* frame = OpenTwoFiles();
    // Takes the other way in, a help request instead of the menu command; both must lead to the
    // same viewer.
    wxHelpEvent request(wxEVT_HELP, ID_MAIN_FRAME);
    request.SetEventObject(frame);
    frame->ProcessWindowEvent(request);
    EXPECT_TRUE(harness.Help().GetFrame());
}

TEST_F(FrameTest, HelpWithoutABookSaysSoInsteadOfAnEmptyViewer)
{
    // Unlike in HelpTest no book is loaded into the controller, which is the case under test.
    harness.Help();
    MyFrame* frame = OpenTwoFiles();
    guitest::MessageBoxRecord box;
    wxCommandEvent help(wxEVT_MENU, wxID_HELP);
    wxTEST_DIALOG(frame->ProcessWindowEvent(help),
                  guitest::ExpectMessageBox(wxID_OK, &box).Describe("no manual"));
    EXPECT_EQ(box.shown, 1);
    EXPECT_TRUE(box.message.StartsWith("The manual could not be found. It is the file lnw.htb"))
        << box.message;
    EXPECT_EQ(box.parent, frame);
    EXPECT_FALSE(harness.Help().GetFrame());
    // This report is not fatal: the frame stays open, unlike after the memory and internal errors.
    EXPECT_TRUE(frame->IsShown());
}

}  // namespace
