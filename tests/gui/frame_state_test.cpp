// What the main frame hands the configuration store when it is destroyed,
// and what it refuses to build. The maximized frame's state is checked under
// a window manager, in frame_maximized_state_test.cpp.

#include <functional>

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "settings/my_file_config.h"
#include "processing/example_list.h"
#include "support/gui_test.h"

namespace {

// Fixture shared by the tests below. Members are destroyed in reverse order, so harness goes first
// and folder, with the files a frame has opened, outlives it.
class StateTest : public testing::Test {
protected:
    // Gives the frame two pages, so that a test can select index 1 and work on a page other than
    // the first.
    MyFrame* OpenTwoFiles()
    {
        return harness.Open(guitest::StringArray(
            {folder.Write("a.txt", "alpha\nbeta\n"), folder.Write("b.txt", "gamma\n")}));
    }

    // Writes straight into the harness's configuration, so it has to be called before the frame is
    // opened: the frame takes its starting place from these values.
    void StoreGeometry(int width, int height, int x, int y)
    {
        MyFileConfig& config = harness.Config();
        config.MainResolutionWidth = width;
        config.MainResolutionHeight = height;
        config.MainPositionX = x;
        config.MainPositionY = y;
    }

    guitest::TempDir folder;
    guitest::FrameHarness harness;
};

TEST_F(StateTest, EveryWayOfClosingStoresGeometryColumnsAndCommand)
{
    // Each round sets every stored value again, because the round before has left 710 by 530 at
    // (35, 45) and its own column widths in the same configuration.
    for (const guitest::FrameCloseWay& way : guitest::FrameCloseWays) {
        SCOPED_TRACE(way.name);
        StoreGeometry(700, 520, 30, 40);
        // Stored widths keep the columns from following the window's width.
        harness.Config().FirstColumnWidth = 100;
        harness.Config().SecondColumnWidth = 200;
        MyFrame* frame = OpenTwoFiles();
        // A window manager may place a window some time after it is created. Waiting for the
        // stored position proves that it was used, and keeps a late placement from undoing the
        // Move below.
        ASSERT_TRUE(guitest::YieldUntil([frame] { return frame->GetPosition() == wxPoint(30, 40); }));
        frame->SetSize(710, 530);
        frame->Move(35, 45);
        // Size and position can arrive in separate events. Closing before both have arrived would
        // store a mixture of old and new values.
        ASSERT_TRUE(guitest::YieldUntil([frame] {
            return frame->GetSize() == wxSize(710, 530) && frame->GetPosition() == wxPoint(35, 45);
        }));
        // CurrentList() follows the selected page, so the widths set next belong to the list of
        // b.txt and not to the page that was opened first.
        frame->FileNotebook()->SetSelection(1);
        frame->CurrentList()->SetColumnWidth(ExampleList::OldColumn, 111);
        frame->CurrentList()->SetColumnWidth(ExampleList::NewColumn, 222);
        // Lets pending layout events run, so that the width read next is the one the list still
        // has when the frame closes.
        guitest::ProcessPending();
        // The last column may have grown to the page's right edge since.
        const int newWidth = frame->CurrentList()->GetColumnWidth(ExampleList::NewColumn);
        frame->CommandLine()->SetValue("[U][T]");

        way.close(*frame);
        // Closing only schedules the destruction of a top-level window. The configuration is
        // compared after the frame is gone, because that is when its state is handed over.
        ASSERT_TRUE(harness.WaitUntilDestroyed());

        const MyFileConfig& config = harness.Config();
        EXPECT_EQ(config.MainResolutionWidth, 710);
        EXPECT_EQ(config.MainResolutionHeight, 530);
        EXPECT_EQ(config.MainPositionX, 35);
        EXPECT_EQ(config.MainPositionY, 45);
        EXPECT_FALSE(config.MainMaximized);
        EXPECT_EQ(config.FirstColumnWidth, 111);
        // Compared with the measured width instead of 222, since the last column may be wider than
        // asked for; the next check makes 222 the lower bound.
        EXPECT_EQ(config.SecondColumnWidth, newWidth);
        EXPECT_GE(newWidth, 222);
        EXPECT_EQ(config.LastCommand, "[U][T]");
    }
}

// Without a page there is no list to read widths from. The stored 77 and 88 must survive, while
// geometry and command are still written.
TEST_F(StateTest, WithoutASelectedPageTheColumnWidthsStayAsStored)
{
    harness.Config().FirstColumnWidth = 77;
    harness.Config().SecondColumnWidth = 88;
    StoreGeometry(650, 500, 20, 25);
    MyFrame* frame = harness.Open(wxArrayString());
    ASSERT_TRUE(frame);
    // This is the condition the test depends on: if a page were selected, the width checks below
    // would test something else.
    EXPECT_EQ(frame->FileNotebook()->GetSelection(), wxNOT_FOUND);
    frame->CommandLine()->SetValue("[L][T]");
    EXPECT_TRUE(harness.Close());
    const MyFileConfig& config = harness.Config();
    EXPECT_EQ(config.FirstColumnWidth, 77);
    EXPECT_EQ(config.SecondColumnWidth, 88);
    EXPECT_EQ(config.MainResolutionWidth, 650);
    EXPECT_EQ(config.LastCommand, "[L][T]");
}

// An aborted frame must not write its half-built state over the stored one, so each value set here
// has to come back unchanged.
TEST_F(StateTest, NoUsableFileListAbortsAndStoresNothing)
{
    StoreGeometry(640, 480, 10, 10);
    harness.Config().LastCommand = "kept";
    harness.Config().FirstColumnWidth = 55;
    const wxString emptyList = folder.Write("list.txt", "");
    MyFrame* frame = nullptr;
    // The expected dialogs are answered in the order listed, and a missing or additional one fails
    // the test. The assignment stands inside the macro because the dialogs open while the frame is
    // being built.
    wxTEST_DIALOG(frame = harness.OpenWithFileList(emptyList),
                  guitest::ExpectMessageBox(wxID_OK).Describe("the list is empty"),
                  guitest::ExpectMessageBox(wxID_OK).Describe("no file is open"),
                  wxExpectModal<StartScreenDialog>::Exit());
    // An aborted construction still yields a frame object. It can be questioned only until the
    // wait below has seen it destroyed.
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->ConstructionAborted());
    EXPECT_FALSE(frame->IsShown());
    EXPECT_FALSE(frame->GetMenuBar());
    ASSERT_TRUE(harness.WaitUntilDestroyed());
    const MyFileConfig& config = harness.Config();
    EXPECT_EQ(config.MainResolutionWidth, 640);
    EXPECT_EQ(config.MainPositionX, 10);
    EXPECT_EQ(config.LastCommand, "kept");
    EXPECT_EQ(config.FirstColumnWidth, 55);
}

// A main panel resource that lacks one of the controls the frame relies on.
struct BrokenPanelRow {
    // Name of the control left out; it also labels the trace and is expected in the message.
    const char* missing;
    // Markup of the panel alone. The test adds the XML declaration and the resource element around
    // it.
    const char* resource;
};

// Each row lacks exactly one name. In the first the panel exists under another name and keeps both
// children, so only the lookup of main_panel can fail.
const BrokenPanelRow BrokenPanelRows[] = {
    {"main_panel",
     R"(<object class="wxPanel" name="other_panel">
          <object class="wxNotebook" name="file_nb"/>
          <object class="wxTextCtrl" name="command_line"><style>wxTE_PROCESS_ENTER</style></object>
        </object>)"},
    {"file_nb",
     R"(<object class="wxPanel" name="main_panel">
          <object class="wxTextCtrl" name="command_line"><style>wxTE_PROCESS_ENTER</style></object>
        </object>)"},
    {"command_line",
     R"(<object class="wxPanel" name="main_panel">
          <object class="wxNotebook" name="file_nb"/>
        </object>)"},
};

TEST_F(StateTest, IncompleteMainPanelIsRefusedWithAMessage)
{
    // Unload finds a resource by the name it was loaded under, so this must be the same path the
    // program uses.
    const wxString original = "data/main_panel.xrc";
    for (const BrokenPanelRow& row : BrokenPanelRows) {
        SCOPED_TRACE(row.missing);
        const wxString broken = folder.Write(
            "broken.xrc", std::string("<?xml version=\"1.0\"?>\n<resource>") + row.resource +
                              "</resource>\n");
        // The intact file has to go first. With both loaded, a lookup of main_panel could still
        // find the complete panel.
        ASSERT_TRUE(wxXmlResource::Get()->Unload(original));
        ASSERT_TRUE(wxXmlResource::Get()->Load(broken));
        harness.Config().LastCommand = "kept";
        harness.Config().MainResolutionWidth = 640;

        guitest::MessageBoxRecord box;
        MyFrame* frame = nullptr;
        wxTEST_DIALOG(frame = OpenTwoFiles(), guitest::ExpectMessageBox(wxID_OK, &box));
        guitest::ClearLog();  // the resource loader's own complaint
        EXPECT_EQ(box.message, wxString::Format("The main window's resource data/main_panel.xrc "
                                                "is incomplete: the control %s is missing.",
                                                row.missing));
        EXPECT_EQ(box.caption, "Error");
        // The mask ignores other style bits and requires both of these.
        EXPECT_EQ(box.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->ConstructionAborted());
        EXPECT_FALSE(frame->IsShown());
        EXPECT_TRUE(harness.WaitUntilDestroyed());
        EXPECT_EQ(harness.Config().LastCommand, "kept");
        EXPECT_EQ(harness.Config().MainResolutionWidth, 640);

        // Puts the intact panel back. The next round begins by unloading it, and later tests in
        // this process need it to build a frame.
        EXPECT_TRUE(wxXmlResource::Get()->Unload(broken));
        ASSERT_TRUE(wxXmlResource::Get()->Load(original));
    }
}

}  // namespace
