// Long work: progress and Cancel of Start processing, several files at once,
// and the undo of the last run.

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "../files/held_file_system.h"
#include "../files/throwing_file_system.h"
#include "files/parallel_rewrite.h"
#include "processing/example_list.h"
#include "processing_journal.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

using processingtest::Journal;
using processingtest::JournalBox;

namespace {

// Runs Start processing and its undo through a real frame over files in a temporary folder, then
// compares the files, the backups and the messages with what the run should leave. Process and
// ProcessWithProblems open the run's dialog and differ in what must follow it, a plain box or a
// report with details. Interrupted runs depend on a file system that holds the workers, so that
// the number of files in progress is known when the run is stopped. The journal gathers messages
// in order, and a test that undoes clears it between run and undo.
class LongWorkTest : public ::testing::Test {
protected:
    void Process(MyFrame* frame, Journal& journal, std::function<void(ProcessingDialog&)> eachTick = {})
    {
        wxCommandEvent start;
        // The expected dialogs are met in the order given: first the running dialog, to which
        // eachTick is handed, then the closing box. A dialog beyond these fails the test.
        wxTEST_DIALOG(frame->OnStartProcessing(start), wxExpectModal<ProcessingDialog>(eachTick),
                      JournalBox(journal, frame));
    }
    void ProcessWithProblems(MyFrame* frame, Journal& journal)
    {
        wxCommandEvent start;
        wxTEST_DIALOG(frame->OnStartProcessing(start), wxExpectModal<ProcessingDialog>(),
                      processingtest::JournalReport(journal, frame));
    }
    void Undo(MyFrame* frame, Journal& journal)
    {
        wxCommandEvent undo;
        wxTEST_DIALOG(frame->OnUndoProcessing(undo), JournalBox(journal, frame));
    }
    bool UndoEnabled(MyFrame* frame)
    {
        // IsEnabled reads the state the menu was last given, so the menu is updated first;
        // otherwise the answer could date from before the run.
        frame->DoMenuUpdates();
        return frame->GetMenuBar()->IsEnabled(ID_UNDO_PROCESSING);
    }
    std::string Read(const wxString& path) { return guitest::ReadBytes(path); }
    bool Exists(const wxString& path) { return guitest::FileExists(path); }

    // Declared before harness and so destroyed after it: the frame is gone before the folder
    // object that holds its files.
    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

wxString Label(wxWindow& dialog, const char* name)
{
    // A control that is not found gives a text no expectation matches, so the test fails with a
    // readable value instead of using a null pointer.
    wxStaticText* text = XRCCTRL(dialog, name, wxStaticText);
    return text ? text->GetLabel() : wxString("(missing)");
}

TEST_F(LongWorkTest, TheDialogShowsFilesAndBytesDone)
{
    std::string text;
    // 15000 lines of 100 bytes make 1,500,000 bytes, and b.txt adds 2. The label shows this as 2
    // MB, so the figure is not cut down to whole megabytes.
    for (int line = 0; line < 15000; ++line)
        text += std::string(99, 'a') + "\n";
    const wxArrayString paths = guitest::StringArray({dir.Write("a.txt", text), dir.Write("b.txt", "b\n")});
    MyFrame* frame = harness.Open(paths, "[U][T]");
    Journal journal;
    wxString files, bytes;
    Process(frame, journal, [&](ProcessingDialog& dialog) {
        // The labels are copied out at each tick because the dialog cannot be asked once the run
        // has returned; the last copy is the one compared.
        files = Label(dialog, "files_done");
        bytes = Label(dialog, "bytes_done");
    });
    EXPECT_EQ(files, "2 of 2");  // as the last tick left them, once the run is over
    EXPECT_EQ(bytes, "2 of 2 MB");
    EXPECT_EQ(journal.Entries(),
              (std::vector<wxString>{"flush", "box: Linewright: 2 files rewritten, 0 unchanged. [i]"}));
}

// Cancel after the first file: the files in progress finish, the others stay
// untouched, and every file is whole, old or new.
TEST_F(LongWorkTest, CancelStopsAtASafePoint)
{
    wxArrayString paths;
    std::vector<std::string> olds, news;
    for (int index = 0; index < 6; ++index) {
        // Each file has its own letter, so content that came from another file would show in the
        // comparison. With the newline a line is 100 bytes, and a whole file 200,000.
        const std::string line(99, static_cast<char>('a' + index));
        std::string old, rewritten;
        for (int count = 0; count < 2000; ++count) {
            old += line + "\n";
            rewritten += "<" + line + ">\n";
        }
        olds.push_back(old);
        news.push_back(rewritten);
        paths.Add(dir.Write(wxString::Format("%d.txt", index), old));
    }
    MyFrame* frame = harness.Open(paths, "<[T]>");
    // The worker count fixes the result: two workers hold two files when Cancel comes, so 2 of the
    // 6 are rewritten and 4 stay.
    frame->SetProcessingWorkers(2);
    // Each file waits before its new file is created until Cancel is pressed, so
    // that Cancel comes while the first two are in progress.
    HeldFileSystem held;
    frame->SetProcessingFileSystem(held);
    Journal journal;
    Process(frame, journal, [&](ProcessingDialog& dialog) {
        // The order of these three calls matters. Cancel has to come while both workers are held;
        // if Release came first, they could finish and take further files, and the counts below
        // would depend on timing.
        held.WaitForHeld(2);
        dialog.Cancel();
        held.Release();
    });

    size_t rewritten = 0, untouched = 0;
    for (size_t index = 0; index < paths.size(); ++index) {
        // The backup tells which side of the stop a file fell on. Comparing inside EXPECT_TRUE
        // keeps texts of 200,000 bytes out of a failure message, which then gives just the index.
        if (Exists(paths[index] + ".bak")) {
            EXPECT_TRUE(Read(paths[index]) == news[index]) << index;
            EXPECT_TRUE(Read(paths[index] + ".bak") == olds[index]) << index;
            ++rewritten;
        } else {
            EXPECT_TRUE(Read(paths[index]) == olds[index]) << index;
            ++untouched;
        }
    }
    EXPECT_EQ(rewritten, 2u);
    EXPECT_EQ(untouched, 4u);
    EXPECT_EQ(journal.Entries(),
              (std::vector<wxString>{"flush", wxString::Format("box: Linewright: Processing was stopped: "
                                                               "%zu files rewritten, 0 failed, %zu left untouched. [i]",
                                                               rewritten, untouched)}));
    // The frame's list must agree with the disk: one backup for each file found rewritten.
    EXPECT_EQ(frame->BackupFiles().size(), rewritten);
}

// Whatever closes the frame during a run (a fatal report does, from any
// event handled meanwhile) stops the run at a safe point and waits for it:
// the dialog and the run are never destroyed under the workers, and the
// frame goes once the run is over.
TEST_F(LongWorkTest, AFrameClosedDuringARunWaitsForItsEnd)
{
    wxArrayString paths;
    std::vector<std::string> olds, news;
    for (int index = 0; index < 6; ++index) {
        const std::string line(99, static_cast<char>('a' + index));
        olds.push_back(line + "\n");
        news.push_back("<" + line + ">\n");
        paths.Add(dir.Write(wxString::Format("%d.txt", index), olds.back()));
    }
    MyFrame* frame = harness.Open(paths, "<[T]>");
    frame->SetProcessingWorkers(2);
    HeldFileSystem held;
    frame->SetProcessingFileSystem(held);
    // The callback may run again on a later tick. This flag keeps it from waiting for held files
    // and closing the frame a second time.
    bool closed = false;
    wxCommandEvent start;
    guitest::MessageBoxRecord kept;
    wxTEST_DIALOG(frame->OnStartProcessing(start),
                  wxExpectModal<ProcessingDialog>([&](ProcessingDialog&) {
                      if (closed)
                          return;
                      // Both workers must be inside a file before the close, and they stay held
                      // until Release. The close therefore meets a run that cannot have ended, and
                      // without Release it could not end at all.
                      held.WaitForHeld(2);
                      frame->Close(true);
                      closed = true;
                      held.Release();
                  }),
                  guitest::ExpectMessageBox(wxID_OK, &kept).Describe("the backups kept, as the close is made"));
    // The files are read after the frame has gone. By then the run is over, so no worker can
    // change a file between the read and the comparison.
    EXPECT_TRUE(harness.WaitUntilDestroyed());
    EXPECT_TRUE(kept.message.StartsWith("2 backups of this session are kept in " + dir.Path() + ".")) << kept.message;

    size_t rewritten = 0;
    for (size_t index = 0; index < paths.size(); ++index) {
        const std::string now = Read(paths[index]);
        // Either whole text is accepted here, as which files the workers took is not assumed; the
        // count below then requires exactly two new ones.
        EXPECT_TRUE(now == olds[index] || now == news[index]) << index;
        rewritten += now == news[index] ? 1 : 0;
    }
    EXPECT_EQ(rewritten, 2u) << "the two files in progress are finished, no other is started";
}

// An exception out of one file's rewrite (memory full, say) fails that file
// alone: reported with the run, the other files rewritten, the program goes on.
TEST_F(LongWorkTest, AnExceptionInAWorkerFailsItsFileAlone)
{
    const wxArrayString paths =
        guitest::StringArray({dir.Write("a.txt", "a\n"), dir.Write("b.txt", "b\n"), dir.Write("c.txt", "c\n")});
    MyFrame* frame = harness.Open(paths, "<[T]>");
    frame->SetProcessingWorkers(2);
    // The failing file is the middle one of three, so the run has to get past it for c.txt to be
    // rewritten.
    ThrowingFileSystem throwing("b.txt");
    frame->SetProcessingFileSystem(throwing);
    Journal journal;
    ProcessWithProblems(frame, journal);

    EXPECT_EQ(journal.Entries(),
              (std::vector<wxString>{"flush", "report: 2 files rewritten, 1 failed.",
                                     "details: " + paths[1] + "\n    Error when writing to file " + paths[1] +
                                         ": Not enough memory.\n"}));
    EXPECT_EQ(Read(paths[0]), "<a>\n");
    EXPECT_EQ(Read(paths[1]), "b\n");
    EXPECT_EQ(Read(paths[2]), "<c>\n");
    // The frame must still exist: the exception was turned into a report line and did not end the
    // program.
    EXPECT_NE(harness.Frame(), nullptr);
}

// Early files are large and late ones small, so that the late ones finish
// first; what the user is told still comes in the selection's order.
TEST_F(LongWorkTest, MessagesKeepTheSelectionsOrderUnderParallelRuns)
{
    wxArrayString paths;
    for (int index = 0; index < 8; ++index) {
        std::string text;
        // Files 0 and 1 hold 30000 lines of 100 bytes, 3,000,000 bytes each, and the others a
        // single line. With four workers, two are left to go through the small files meanwhile.
        for (int line = 0; line < (index < 2 ? 30000 : 1); ++line)
            text += std::string(99, 'x') + "\n";
        paths.Add(dir.Write(wxString::Format("%d.txt", index), text));
        // This picks 1, 4 and 7, so 3 of the 8 fail and 5 are rewritten. One failing file is large
        // and two are small, which lets their failures arise out of order.
        if (index % 3 == 1)
            dir.Write(wxString::Format("%d.txt.bak/kept", index), "taken");  // a folder: the file fails
    }
    MyFrame* frame = harness.Open(paths, "[U][T]");
    frame->SetProcessingWorkers(4);
    Journal journal;
    ProcessWithProblems(frame, journal);

    wxString details;
    // The expected details are built in selection order. Each block ends its own last line, so the
    // extra newline puts a blank line between two blocks.
    for (int index : {1, 4, 7}) {
        if (!details.empty())
            details += "\n";
        details += paths[index] + "\n    The file " + paths[index] +
                   ".bak already exists.\n    This program uses the same name, so please rename or move your "
                   "file,\n    so the program can continue.\n";
    }
    EXPECT_EQ(journal.Entries(), (std::vector<wxString>{"flush",
                                                        "report: 5 files rewritten, 3 failed.",
                                                        "details: " + details}));
    // The backups come in selection order too, and the folders that blocked files 1, 4 and 7 are
    // not counted among them.
    EXPECT_EQ(frame->BackupFiles(), guitest::StringArray({paths[0] + ".bak", paths[2] + ".bak", paths[3] + ".bak",
                                           paths[5] + ".bak", paths[6] + ".bak"}));
}

// Undo decides file by file: a.txt and c.txt go back and lose their backups, while b.txt, edited
// since, keeps both the edit and the backup with its old text.
TEST_F(LongWorkTest, UndoPutsBackWhatTheRunWroteAndLeavesAFileChangedSince)
{
    const wxArrayString paths = guitest::StringArray({dir.Write("a.txt", "a\n"), dir.Write("b.txt", "b\n"), dir.Write("c.txt", "c\n")});
    MyFrame* frame = harness.Open(paths, "<[T]>");
    EXPECT_FALSE(UndoEnabled(frame)) << "no run yet";
    Journal journal;
    Process(frame, journal);
    EXPECT_TRUE(UndoEnabled(frame));

    dir.Write("b.txt", "edited after the run\n");
    // Without this the entries of the run itself would stand before those of the undo.
    journal.Clear();
    Undo(frame, journal);
    EXPECT_EQ(journal.Entries(),
              (std::vector<wxString>{"warning: The file " + paths[1] +
                                         " has changed since it was processed, so it was left as it is.",
                                     "flush",
                                     "box: Linewright: 2 files were put back as they were before processing.\n"
                                     "1 files were left as they are. [i]"}));
    EXPECT_EQ(Read(paths[0]), "a\n");
    EXPECT_EQ(Read(paths[2]), "c\n");
    EXPECT_FALSE(Exists(paths[0] + ".bak") || Exists(paths[2] + ".bak"));
    EXPECT_EQ(Read(paths[1]), "edited after the run\n");
    EXPECT_EQ(Read(paths[1] + ".bak"), "b\n");
    EXPECT_EQ(frame->BackupFiles(), guitest::StringArray({paths[1] + ".bak"}));
    // One undo uses up the run, even though the backup of b.txt is still on disk and still listed.
    EXPECT_FALSE(UndoEnabled(frame)) << "the run is undone";
    EXPECT_EQ(processingtest::Column(frame->CurrentList(), ExampleList::OldColumn), std::vector<wxString>{"a"})
        << "the example shows the file put back";
}

TEST_F(LongWorkTest, UndoIsUnavailableWhenBackupsAreDeletedAtOnce)
{
    // Set before the run, so that no backup outlives it; with nothing to restore from, LastRun
    // stays empty and the menu help gives the reason.
    harness.Config().KeepBackupFiles = false;
    MyFrame* frame = harness.Open(guitest::StringArray({dir.Write("a.txt", "a\n")}), "<[T]>");
    Journal journal;
    Process(frame, journal);
    EXPECT_FALSE(UndoEnabled(frame));
    EXPECT_EQ(frame->GetMenuBar()->GetHelpString(ID_UNDO_PROCESSING), MyFrame::kUndoUnavailableHelp);
    EXPECT_TRUE(frame->LastRun().empty());
}

TEST_F(LongWorkTest, UndoIsUnavailableOnceTheBackupsAreGone)
{
    const wxString path = dir.Write("a.txt", "a\n");
    MyFrame* frame = harness.Open(guitest::StringArray({path}), "<[T]>");
    Journal journal;
    Process(frame, journal);
    EXPECT_TRUE(UndoEnabled(frame));
    EXPECT_EQ(frame->GetMenuBar()->GetHelpString(ID_UNDO_PROCESSING), MyFrame::kUndoProcessingHelp);
    // The file is removed behind the frame's back. Nothing else changes between the two checks, so
    // the menu update has to look at the disk and not at a remembered list.
    wxRemoveFile(path + ".bak");
    EXPECT_FALSE(UndoEnabled(frame));
}

}  // namespace
