// A user's run: type a command, press "start", answer the summary.

#include <algorithm>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include "processing_journal.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

namespace {

// Drives the whole path from typed keys to bytes on disk: six small files are written, a simulated
// user types a command and clicks the start button, and the rewritten files and their backups are
// compared with what is expected. The preview is read before the click, which shows that the typed
// command has already been taken. Dialogs shown during the run go into a journal, so the summary
// can be checked afterwards.
TEST(ProcessingEndToEnd, TypedCommandAndStartButtonRewriteEveryFile)
{
    guitest::TempDir dir;
    // Every line keeps its own line end, and a last line without one stays so.
    const std::string before[] = {"name=Ann\nname=Bob\n", "x=1\r\ny=2", "", "a=1\rb=2\r",
                                  "a=1\r\nb=2\rc=3\n", "é=ü\r\nß=à"};
    // The counter starts at 1 in each file: the first ends at 2, the next begins at 1 again. Upper
    // case lasts until [n], so "é=ü" becomes "É:1 ü" with the ü kept.
    const std::string after[] = {"NAME:1 Ann\nNAME:2 Bob\n", "X:1 1\r\nY:2 2", "", "A:1 1\rB:2 2\r",
                                 "A:1 1\r\nB:2 2\rC:3 3\n", "É:1 ü\r\nß:2 à"};
    constexpr int count = 6;
    wxArrayString paths;
    for (int i = 0; i < count; ++i)
        paths.Add(dir.Write(wxString::Format("f%d.txt", i), before[i]));

    guitest::FrameHarness harness;
    harness.Config().LastCommand = "";
    MyFrame* frame = harness.Open(paths);
    frame->Raise();
    wxTextCtrl* commandLine = frame->CommandLine();
    wxButton* start = dynamic_cast<wxButton*>(frame->FindWindow(XRCID("start")));
    ASSERT_TRUE(commandLine && start);
    ASSERT_TRUE(guitest::YieldUntil([&] { return commandLine->IsShownOnScreen(); }));

    // Without a window manager the keyboard goes to the window under the pointer.
    const wxString typed = "[U][B;=][n]:[C] [A;=]";
    wxUIActionSimulator user;
    user.MouseMove(commandLine->GetScreenRect().GetPosition() + wxPoint(10, 5));
    user.MouseClick();
    commandLine->SetFocus();
    guitest::ProcessPending();
    user.Text(typed.utf8_str());
    EXPECT_TRUE(guitest::YieldUntil([&] { return commandLine->GetValue() == typed; }))
        << "typed: " << commandLine->GetValue().utf8_string();
    EXPECT_EQ(frame->CurrentList()->GetItemText(1, ExampleList::NewColumn), "NAME:2 Bob");

    processingtest::Journal journal;
    bool summarized = false;
    // The wait is inside the macro because the dialog is expected while that block runs. It
    // watches the last file, which has content and so gets a backup; the empty third file would
    // never end the wait.
    wxTEST_DIALOG(
        {
            user.MouseMove(start->GetScreenRect().GetPosition() + wxPoint(5, 5));
            user.MouseClick();
            summarized = guitest::YieldUntil([&] { return guitest::FileExists(paths.Last() + ".bak"); });
            guitest::ProcessPending();
        },
        wxExpectModal<ProcessingDialog>(), processingtest::JournalBox(journal, frame));
    ASSERT_TRUE(summarized) << "the click on start did not process";
    // Five of the six files change. The entry is searched for among the others, so further journal
    // entries do no harm.
    EXPECT_NE(std::find(journal.Entries().begin(), journal.Entries().end(),
                        wxString::Format("box: Linewright: %d files rewritten, 1 unchanged. [i]", count - 1)),
              journal.Entries().end());
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(guitest::ReadBytes(paths[i]), after[i]) << i;
        // The empty file is left as it is, without a backup.
        if (before[i].empty())
            EXPECT_FALSE(guitest::FileExists(paths[i] + ".bak")) << i;
        else
            EXPECT_EQ(guitest::ReadBytes(paths[i] + ".bak"), before[i]) << i;
    }
}

}  // namespace
