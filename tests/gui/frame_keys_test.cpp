// The keys of the main window, pressed for real (XTest under Xvfb).

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "frame/command_history.h"
#include "processing/example_list.h"
#include "processing/processing_dialog.h"
#include "settings/my_file_config.h"
#include "settings/preferences_dialog.h"
#include "support/gui_test.h"

namespace {

// Counts the Preferences dialogs shown and cancels them.
class PreferencesShown : public wxExpectModalBase<PreferencesDialog, PreferencesShown> {
public:
    explicit PreferencesShown(int* shown) : shown(shown) {}

protected:
    int OnInvoked(PreferencesDialog*) const override
    {
        ++*shown;
        return wxID_CANCEL;
    }

private:
    int* shown;
};

// Opens three files, one page each, before each test of the fixture. Keys go to the real window,
// so SetUp waits until the command line is on the screen; if an ASSERT fails there, gtest skips
// the test body.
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
        // The offset puts the pointer inside the window and off its edge, so keys pressed
        // afterwards reach it.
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

    // Declared before harness and so destroyed after it: the files outlast the frame that has them
    // open.
    guitest::TempDir folder;
    guitest::FrameHarness harness;
    // Not owned here, and not to be used once the frame has closed; CtrlQQuits asks the harness
    // instead.
    MyFrame* frame = nullptr;
    wxUIActionSimulator user;
};

TEST_F(KeysTest, CtrlASelectsTheCommandLineText)
{
    wxTextCtrl* commandLine = frame->CommandLine();
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    commandLine->ChangeValue("[U][T]");
    FocusOn(commandLine);
    // Starts with nothing selected, so a selection from 0 to 6, the whole of [U][T], can come only
    // from the key.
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
    // The wait sits inside the tested statement because the expected dialog is answered only while
    // that statement runs.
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
    // From the first of three pages, one more step back wraps round to the last, index 2.
    Press(WXK_PAGEUP, wxMOD_CONTROL);
    EXPECT_TRUE(guitest::YieldUntil([this] { return frame->FileNotebook()->GetSelection() == 2; }));
    EXPECT_EQ(wxWindow::FindFocus(), frame->CommandLine());
}

// Up and Down walk the commands used, back to what was typed.
TEST_F(KeysTest, UpAndDownWalkTheCommandsUsedBefore)
{
    wxTextCtrl* commandLine = frame->CommandLine();
    FocusOn(commandLine);
    // Using [U][T] again moves its entry to the front and adds none: the four commands leave three
    // entries, [C] [T], [U][T] and [L][T].
    for (const char* used : {"[U][T]", "[L][T]", "[U][T]", "[C] [T]"}) {
        commandLine->SetValue(used);
        frame->RememberCommand();
    }
    commandLine->SetValue("[T");  // does not parse: not kept
    frame->RememberCommand();
    EXPECT_EQ(frame->History().Entries(), (std::vector<wxString>{"[C] [T]", "[U][T]", "[L][T]"}))
        << "newest first, no repeats";

    // This text is in no entry; three steps down from the oldest pass [U][T] and [C] [T] and bring
    // it back.
    commandLine->SetValue("typed");
    Press(WXK_UP, wxMOD_NONE);
    EXPECT_EQ(commandLine->GetValue(), "[C] [T]");
    EXPECT_EQ(frame->CurrentList()->GetItemText(0, ExampleList::NewColumn), "1 alpha") << "the preview follows";
    Press(WXK_UP, wxMOD_NONE);
    Press(WXK_UP, wxMOD_NONE);
    EXPECT_EQ(commandLine->GetValue(), "[L][T]");
    Press(WXK_UP, wxMOD_NONE);
    EXPECT_EQ(commandLine->GetValue(), "[L][T]") << "the oldest stays";
    Press(WXK_DOWN, wxMOD_NONE);
    Press(WXK_DOWN, wxMOD_NONE);
    Press(WXK_DOWN, wxMOD_NONE);
    EXPECT_EQ(commandLine->GetValue(), "typed");
}

TEST_F(KeysTest, CtrlZAndCtrlShiftZUndoAndRedoTypingInTheCommandLine)
{
    wxTextCtrl* commandLine = frame->CommandLine();
    FocusOn(commandLine);
    commandLine->SetValue("[T]");
    commandLine->SetInsertionPointEnd();
    // Each key makes an undo step of its own, so the first undo takes away y and the second x.
    Press('x', wxMOD_NONE);
    Press('y', wxMOD_NONE);
    ASSERT_EQ(commandLine->GetValue(), "[T]xy");
    Press('z', wxMOD_CONTROL);
    EXPECT_EQ(commandLine->GetValue(), "[T]x");
    Press('z', wxMOD_CONTROL);
    EXPECT_EQ(commandLine->GetValue(), "[T]");
    Press('z', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(commandLine->GetValue(), "[T]x");
    // Ctrl+Y redoes as well: here it brings back y.
    Press('y', wxMOD_CONTROL);
    EXPECT_EQ(commandLine->GetValue(), "[T]xy");
}

// The history outlives the window: the store keeps it.
TEST(CommandHistory, BoundedWithoutRepeatsAndKeptAsText)
{
    CommandHistory history;
    // Adds five more than fit, so numbers 0 to 4 fall off the end and 5 is the oldest left. Adding
    // number kLimit again, still in the list, moves it to the front; the size stays. The numbers
    // hold for a limit above 5.
    for (std::size_t i = 0; i < CommandHistory::kLimit + 5; ++i)
        history.Add(wxString::Format("[T]%zu", i));
    history.Add(wxString::Format("[T]%zu", CommandHistory::kLimit));
    ASSERT_EQ(history.Entries().size(), CommandHistory::kLimit);
    EXPECT_EQ(history.Entries().front(), wxString::Format("[T]%zu", CommandHistory::kLimit));
    EXPECT_EQ(history.Entries().back(), "[T]5");

    CommandHistory read;
    read.Load(history.Stored());
    EXPECT_EQ(read.Entries(), history.Entries());
    // Load replaces what was there. The text has one command per line; the second a and the empty
    // line are dropped.
    read.Load("a\nb\na\n\nc");
    EXPECT_EQ(read.Entries(), (std::vector<wxString>{"a", "b", "c"}));
}

TEST_F(KeysTest, CtrlEnterStartsProcessing)
{
    FocusOn(frame->CommandLine());
    // With the question turned off, the progress dialog and the summary are the dialogs left to
    // answer.
    harness.Config().AskBeforeRewriting = false;
    frame->CommandLine()->SetValue("[U][T]");
    guitest::MessageBoxRecord box;
    wxTEST_DIALOG(
        {
            Press(WXK_RETURN, wxMOD_CONTROL);
            guitest::YieldUntil([&box] { return box.shown > 0; }, 10000);
        },
        wxExpectModal<ProcessingDialog>(), guitest::ExpectMessageBox(wxID_OK, &box).Describe("summary"));
    EXPECT_EQ(box.message, "3 files rewritten, 0 unchanged.");
    // Read from the disk, so the file itself was rewritten and not just the preview.
    EXPECT_EQ(guitest::ReadBytes(frame->Files()[0]), "ALPHA\n");
}

// Ctrl+P, and Ctrl+comma as GNOME programs have it, open Preferences, also
// from the command line.
TEST_F(KeysTest, CtrlPAndCtrlCommaOpenPreferences)
{
    for (const int key : {'p', ','}) {
        // The cast makes the trace show the character and not its number.
        SCOPED_TRACE(static_cast<char>(key));
        FocusOn(frame->CommandLine());
        int shown = 0;
        wxTEST_DIALOG(
            {
                Press(key, wxMOD_CONTROL);
                guitest::YieldUntil([&shown] { return shown > 0; });
            },
            PreferencesShown(&shown));
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(KeysTest, CtrlQQuits)
{
    FocusOn(frame->CommandLine());
    Press('q', wxMOD_CONTROL);
    EXPECT_TRUE(harness.WaitUntilDestroyed());
}

}  // namespace
