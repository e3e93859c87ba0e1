// What the main frame hands the configuration store when it is destroyed
// maximized. Only a window manager maximizes a frame: this program runs under
// openbox (gui_tests.cmake), the other frame tests without one, whose
// placement they would change.

#include <gtest/gtest.h>
#include <wx/display.h>

#include "settings/my_file_config.h"
#include "support/gui_test.h"

namespace {

TEST(StateTest, MaximizedFrameHandsOverItsMaximizedSizeAndTheFlag)
{
    guitest::TempDir folder;
    guitest::FrameHarness harness;
    MyFrame* frame = harness.Open(guitest::StringArray(
        {folder.Write("a.txt", "alpha\nbeta\n"), folder.Write("b.txt", "gamma\n")}));
    ASSERT_TRUE(frame);
    const wxSize screen = wxDisplay(0u).GetClientArea().GetSize();
    ASSERT_LT(frame->GetSize().GetWidth(), screen.GetWidth());
    frame->Maximize();
    ASSERT_TRUE(guitest::YieldUntil([frame] { return frame->IsMaximized(); }));
    ASSERT_TRUE(guitest::YieldUntil([frame, screen] { return frame->GetSize().GetWidth() == screen.GetWidth(); }))
        << frame->GetSize().GetWidth() << " of " << screen.GetWidth();
    const wxSize size = frame->GetSize();
    EXPECT_TRUE(harness.Close());
    EXPECT_TRUE(harness.Config().MainMaximized);
    EXPECT_EQ(harness.Config().MainResolutionWidth, size.GetWidth());
    EXPECT_EQ(harness.Config().MainResolutionHeight, size.GetHeight());
}

}  // namespace
