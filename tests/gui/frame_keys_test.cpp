// The keys of the main window, pressed for real (XTest under Xvfb).

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "processing/example_list.h"
#include "support/gui_test.h"

namespace {

class KeysTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = harness.Open(guitest::StringArray({folder.Write("a.txt", "alpha\n"),
                                                   folder.Write("b.txt", "beta\n"),
                                                   folder.Write("c.txt", "gamma\n")}));
        ASSERT_TRUE(frame);
        ASSERT_TRUE(guitest::YieldUntil([this] { return frame->CommandLine()->IsShownOnScreen(); }));
    }

    // Without a window manager the keyboard goes to the window under the pointer.
    void FocusOn(wxWindow* window)
    {
        user.MouseMove(window->GetScreenRect().GetPosition() + wxPoint(10, 5));
        guitest::ProcessPending();
        window->SetFocus();
        guitest::YieldUntil([window] { return wxWindow::FindFocus() == window; }, 2000);
    }

    void Press(int key, int modifiers)
    {
        user.Char(key, modifiers);
        guitest::ProcessPending();
    }

    guitest::TempDir folder;
    guitest::FrameHarness harness;
    MyFrame* frame = nullptr;
    wxUIActionSimulator user;
};

TEST_F(KeysTest, CtrlASelectsTheCommandLineText)
{
    wxTextCtrl* commandLine = frame->CommandLine();
    commandLine->ChangeValue("[U][T]");
    FocusOn(commandLine);
    commandLine->SetInsertionPointEnd();
    // An Add file(s) dialog here would fail the test.
    Press('a', wxMOD_CONTROL);
    long from = -1, to = -1;
    ASSERT_TRUE(guitest::YieldUntil([&] {
        commandLine->GetSelection(&from, &to);
        return from == 0 && to == 6;
    })) << from << ".." << to;
    EXPECT_EQ(commandLine->GetValue(), "[U][T]");
}

TEST_F(KeysTest, CtrlAElsewhereAddsFiles)
{
    FocusOn(frame->CurrentList());
    guitest::FileDialogRecord record;
    wxTEST_DIALOG(
        {
            Press('a', wxMOD_CONTROL);
            guitest::YieldUntil([&record] { return record.shown > 0; }, 3000);
        },
        wxExpectModal<OpenFilesToProcessDialog>(wxID_CANCEL, &record));
    EXPECT_EQ(record.shown, 1);
}

TEST_F(KeysTest, CtrlPageDownAndUpSwitchFilesFromTheCommandLine)
{
    FocusOn(frame->CommandLine());
    Press(WXK_PAGEDOWN, wxMOD_CONTROL);
    ASSERT_TRUE(guitest::YieldUntil([this] { return frame->FileNotebook()->GetSelection() == 1; }));
    EXPECT_EQ(frame->CurrentList()->GetItemText(0, ExampleList::OldColumn), "beta");
    Press(WXK_PAGEUP, wxMOD_CONTROL);
    ASSERT_TRUE(guitest::YieldUntil([this] { return frame->FileNotebook()->GetSelection() == 0; }));
    Press(WXK_PAGEUP, wxMOD_CONTROL);
    EXPECT_TRUE(guitest::YieldUntil([this] { return frame->FileNotebook()->GetSelection() == 2; }));
    EXPECT_EQ(wxWindow::FindFocus(), frame->CommandLine());
}

TEST_F(KeysTest, CtrlQQuits)
{
    FocusOn(frame->CommandLine());
    Press('q', wxMOD_CONTROL);
    EXPECT_TRUE(harness.WaitUntilDestroyed());
}

}  // namespace
