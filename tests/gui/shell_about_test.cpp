/*
 * Opens the main frame on a one-file list, answers the message box raised by OnAbout with OK and
 * checks its text, caption, style and parent.
 */
#include <gtest/gtest.h>

#include "support/gui_test.h"

TEST(About, ShowsFourLinesWithNameAndVersion)
{
    guitest::FrameHarness harness;
    MyFrame* frame = harness.Open(guitest::StringArray({guitest::TempFile("a.txt", "one\ntwo\n")}));
    ASSERT_TRUE(frame);
    guitest::MessageBoxRecord box;
    wxCommandEvent event;
    wxTEST_DIALOG(frame->OnAbout(event), guitest::ExpectMessageBox(wxID_OK, &box).Describe("About"));
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(box.message, "Program summary:\n\nProgram name: Linewright\nProgram version: 0.01");
    EXPECT_EQ(box.caption, "About Linewright");
    // Masking lets the box carry further style flags without failing the test.
    EXPECT_EQ(box.style & (wxOK | wxICON_INFORMATION), wxOK | wxICON_INFORMATION);
    EXPECT_EQ(box.parent, frame);
    EXPECT_TRUE(harness.Close());
}
