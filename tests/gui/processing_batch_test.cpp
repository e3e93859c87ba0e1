/*
 * Runs the main frame's Start processing and Undo handlers on real files in temporary directories
 * and checks the bytes, backups, dialogs and tab marks they leave. Helpers of the first fixture
 * call a handler inside wxTEST_DIALOG together with the dialogs it should open, and a Journal
 * collects what the closing box or report says. The dialogs must be listed in the order in which
 * they open. Settings shared through the harness's configuration decide whether backups stay, so
 * tests change them before the run. A second fixture derived from the first turns on the question
 * asked before rewriting and answers it ahead of the other dialogs.
 */
#include <unistd.h>
// Start processing: every file rewritten in place behind a ".bak" backup.

#include <algorithm>

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/filefn.h>
#include <wx/richmsgdlg.h>

#include "../files/faulty_file_system.h"
#include "processing_journal.h"
#include "processing/kept_backups_notice.h"
#include "processing/rewrite_confirmation.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

using processingtest::Column;
using processingtest::Journal;
using processingtest::JournalBox;
using processingtest::JournalReport;

namespace {

// The helpers differ only in the dialogs they expect, so choosing one states how the run must end.
// A dialog that is missing or was not listed fails the test.
class ProcessingTest : public ::testing::Test {
protected:
    // Runs Start processing through its progress dialog, answering the box it ends with.
    void Process(MyFrame* frame, Journal& journal)
    {
        // The handler is called directly with an empty event, so the run does not pass through the
        // menu.
        wxCommandEvent start;
        wxTEST_DIALOG(frame->OnStartProcessing(start), wxExpectModal<ProcessingDialog>(), JournalBox(journal, frame));
    }
    // Start processing refused before any file is touched.
    void Refuse(MyFrame* frame, Journal& journal)
    {
        // No progress dialog is listed here: if processing began after all, its dialog would fail
        // the test.
        wxCommandEvent start;
        wxTEST_DIALOG(frame->OnStartProcessing(start), JournalBox(journal, frame));
    }
    // The same for a run that ends in the report of its problems.
    void ProcessWithProblems(MyFrame* frame, Journal& journal)
    {
        wxCommandEvent start;
        wxTEST_DIALOG(frame->OnStartProcessing(start), wxExpectModal<ProcessingDialog>(), JournalReport(journal, frame));
    }
    // Reads the raw bytes, so line endings and NUL bytes are compared exactly as they are on disk.
    std::string Read(const wxString& path) { return guitest::ReadBytes(path); }
    bool Exists(const wxString& path) { return guitest::FileExists(path); }

    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

TEST_F(ProcessingTest, TwoOfFiveFailingAreReportedThenListedThenSummed)
{
    wxArrayString paths;
    for (const char* name : {"a", "b", "c", "d", "e"})
        paths.Add(dir.Write(wxString(name) + ".txt", std::string(name) + "1\r\n" + name + "2"));
    // Creates a folder named b.txt.bak, which takes the name that the backup of b.txt would need.
    dir.Write("b.txt.bak/kept", "older backup\n");  // a folder: no backup to offer to delete
    MyFrame* frame = harness.Open(paths, "[U][T]");
    // Removed only after the file has been selected, so the failure comes from the run and not
    // from opening the selection.
    wxRemoveFile(paths[3]);

    Journal journal;
    ProcessWithProblems(frame, journal);

    // One report: the counts, then each failed file with its reason.
    EXPECT_EQ(journal.Entries(),
              (std::vector<wxString>{
                  "flush",
                  "report: 3 files rewritten, 2 failed.",
                  "details: " + paths[1] + "\n    The file " + paths[1] +
                      ".bak already exists.\n    This program uses the same name, so please rename or move "
                      "your file,\n    so the program can continue.\n\n" +
                      paths[3] + "\n    The source file " + paths[3] + " does not exist.\n"}));
    // Indexes 0, 2 and 4 are a, c and e, the files that were not disturbed. For a.txt "a1\r\na2"
    // becomes "A1\r\nA2", and the backup holds the bytes from before.
    for (int i : {0, 2, 4}) {
        const std::string name(1, "abcde"[i]);
        const std::string upper(1, "ABCDE"[i]);
        EXPECT_EQ(Read(paths[i]), upper + "1\r\n" + upper + "2") << name;
        EXPECT_EQ(Read(paths[i] + ".bak"), name + "1\r\n" + name + "2") << name;
    }
    // The file whose backup could not be made keeps its content, and the folder in the way is
    // untouched.
    EXPECT_EQ(Read(paths[1]), "b1\r\nb2");
    EXPECT_EQ(Read(dir.PathOf("b.txt.bak/kept")), "older backup\n");
    // The missing file must not be created by the run, nor a backup for it.
    EXPECT_FALSE(Exists(paths[3]) || Exists(paths[3] + ".bak"));
    // Only rewritten files have a backup to remember, listed in the order of the selection.
    EXPECT_EQ(frame->BackupFiles(), guitest::StringArray({paths[0] + ".bak", paths[2] + ".bak", paths[4] + ".bak"}));
    EXPECT_EQ(Column(frame->CurrentList(), ExampleList::OldColumn), (std::vector<wxString>{"A1", "A2"}))
        << "the example shows the rewritten current file";

    // Each tab shows what became of its file, until the run is undone.
    auto tabs = [frame] {
        std::vector<wxString> labels;
        for (size_t page = 0; page < frame->FileNotebook()->GetPageCount(); ++page)
            labels.push_back(frame->FileNotebook()->GetPageText(page));
        return labels;
    };
    EXPECT_EQ(tabs(), (std::vector<wxString>{L"\u2713 a.txt", L"\u2717 b.txt", L"\u2713 c.txt", L"\u2717 d.txt",
                                             L"\u2713 e.txt"}));
    // Undo ends in a box of its own, so the entries of the run are dropped first.
    journal.Clear();
    wxCommandEvent undo;
    wxTEST_DIALOG(frame->OnUndoProcessing(undo), JournalBox(journal, frame));
    // Once the run is undone the marks say nothing true any more, so all five labels are plain
    // again, those of the failed files too.
    EXPECT_EQ(tabs(), (std::vector<wxString>{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
}

TEST_F(ProcessingTest, SyntaxErrorTouchesNoFile)
{
    const wxString path = dir.Write("a.txt", "one\n");
    // The bracket is never closed. The command has two characters, so the error is reported at
    // character 3, just past its end.
    MyFrame* frame = harness.Open(guitest::StringArray({path}), "[T");
    Journal journal;
    Refuse(frame, journal);
    EXPECT_EQ(journal.Entries(), std::vector<wxString>{"box: Linewright: Syntax error. Unable to continue.\n\n"
                                                       "At character 3: a position or ']' expected. [i]"});
    EXPECT_EQ(Read(path), "one\n");
    EXPECT_FALSE(Exists(path + ".bak"));
}

TEST_F(ProcessingTest, ContentsAreRewrittenLineForLine)
{
    // Each name also serves as a file name, and each text is a separate rule about lines. With
    // "[A;=]:[C]" the line "b=2" gives what follows "=", a colon and the line's number: "2:2". A
    // line without "=" is taken whole, as "none:3" shows. Lone CR, CR LF and LF are each kept as
    // found, and the numbers start at 1 in every file.
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } rows[] = {
        {"no terminator at the end", "k=v", "v:1"},
        {"lone CR and CR LF", "a=1\rb=2\r\nc=3\n", "1:1\r2:2\r\n3:3\n"},
        {"zero bytes", "", ""},
        {"empty lines and no match", "\n\nnone\n", ":1\n:2\nnone:3\n"},
        {"bytes after a NUL", std::string("x=\0\xff\n", 5), std::string("\0\xff:1\n", 5)},
    };
    wxArrayString paths;
    for (const auto& row : rows)
        paths.Add(dir.Write(wxString(row.name) + ".txt", row.before));
    MyFrame* frame = harness.Open(paths, "[A;=]:[C]");
    Journal journal;
    Process(frame, journal);
    // paths was filled in the order of rows, so one index serves both.
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(Read(paths[i]), rows[i].after) << rows[i].name;
        // A file of zero bytes has no line to change: it is left as it is, without a backup.
        if (rows[i].before.empty())
            EXPECT_FALSE(wxFileExists(paths[i] + ".bak")) << rows[i].name;
        else
            EXPECT_EQ(Read(paths[i] + ".bak"), rows[i].before) << rows[i].name;
    }
    // All files but the one of zero bytes are rewritten, and that one is reported as unchanged.
    EXPECT_EQ(journal.Entries(),
              (std::vector<wxString>{"flush", wxString::Format("box: Linewright: %zu files rewritten, 1 unchanged. [i]",
                                                               paths.size() - 1)}));
}

// A second run over files whose backups an earlier run kept: before anything
// is touched the user is told which files have a backup already and chooses
// to delete those old backups, to leave the files out, or to cancel.
TEST_F(ProcessingTest, ASecondRunAsksAboutTheOldBackups)
{
    // Expected contents after the second run. With "delete" a.txt goes from "x" to "x!" to "x!!",
    // and the new backup holds "x!", the content before the second run. With "leave out" the file
    // and its backup stay as the first run left them. A null headline means that no closing box
    // appears.
    const struct {
        const char* name;
        int answer;
        std::string a, aBackup, b;
        const char* headline;
    } rows[] = {
        {"cancel", wxID_CANCEL, "x!\n", "x\n", "y\n", nullptr},
        {"leave out", wxID_NO, "x!\n", "x\n", "y!\n", "1 file rewritten, 0 unchanged, 1 left out."},
        {"delete", wxID_YES, "x!!\n", "x!\n", "y!\n", "2 files rewritten, 0 unchanged."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder for each answer, so no backup from the round before is found. The frame
        // is closed at the end of the round, before this folder object is destroyed.
        guitest::TempDir local;
        const wxString a = local.Write("a.txt", "x\n");
        const wxString b = local.Write("b.txt", "y\n");
        MyFrame* frame = harness.Open(guitest::StringArray({a}), "[T]!");
        Journal journal;
        Process(frame, journal);  // keeps a.txt.bak
        ASSERT_EQ(Read(a + ".bak"), "x\n");
        // b.txt joins after the first run and has no backup, which makes it one of two files that
        // the question is about.
        frame->AddFiles(guitest::StringArray({b}));
        journal.Clear();

        guitest::MessageBoxRecord question;
        wxCommandEvent start;
        // After a cancel the question is the only dialog, while both other answers lead on to the
        // progress dialog and the closing box.
        if (row.answer == wxID_CANCEL) {
            wxTEST_DIALOG(frame->OnStartProcessing(start), guitest::ExpectMessageBox(row.answer, &question));
        } else {
            wxTEST_DIALOG(frame->OnStartProcessing(start), guitest::ExpectMessageBox(row.answer, &question),
                          wxExpectModal<ProcessingDialog>(), JournalBox(journal, frame));
        }
        EXPECT_TRUE(question.message.StartsWith("1 of the 2 files has a backup already")) << question.message;
        EXPECT_TRUE(question.message.Contains("\n" + a + "\n")) << question.message;
        // wxNO_DEFAULT puts the default on leaving the files out, so pressing Enter does not
        // delete old backups.
        EXPECT_EQ(question.style & (wxYES_NO | wxCANCEL | wxNO_DEFAULT), wxYES_NO | wxCANCEL | wxNO_DEFAULT);
        EXPECT_EQ(Read(a), row.a);
        EXPECT_EQ(Read(a + ".bak"), row.aBackup);
        EXPECT_EQ(Read(b), row.b);
        if (row.headline) {
            EXPECT_EQ(journal.Entries(), (std::vector<wxString>{"flush", wxString("box: Linewright: ") + row.headline + " [i]"}));
        }
        EXPECT_TRUE(harness.Close());
    }
}

// The marks follow the selection, not the run: a file left out gets none,
// and the run's files theirs, wherever they stand.
TEST_F(ProcessingTest, FilesLeftOutAreNotMarkedAndTheOthersKeepTheirOwnMarks)
{
    const wxString a = dir.Write("a.txt", "x\n");
    const wxString b = dir.Write("b.txt", "y\n");
    const wxString c = dir.Write("c.txt", "z\n");
    // Gives a.txt a backup from an earlier time, so that it is left out when the question is
    // answered with No.
    dir.Write("a.txt.bak", "old\n");
    // [T] changes nothing, so the two files that are processed end up unchanged and get the "="
    // mark.
    MyFrame* frame = harness.Open(guitest::StringArray({a, b, c}), "[T]");
    Journal journal;
    wxCommandEvent start;
    wxTEST_DIALOG(frame->OnStartProcessing(start), guitest::ExpectMessageBox(wxID_NO),
                  wxExpectModal<ProcessingDialog>(), JournalBox(journal, frame));
    EXPECT_EQ(journal.Entries(), (std::vector<wxString>{"flush", "box: Linewright: 0 files rewritten, 2 unchanged, 1 left out. [i]"}));
    const wxNotebook* tabs = frame->FileNotebook();
    // The run's first file is b.txt, but page 0 is a.txt. A mark assigned by the position in the
    // run would land here.
    EXPECT_EQ(tabs->GetPageText(0), "a.txt");
    EXPECT_EQ(tabs->GetPageText(1), "= b.txt");
    EXPECT_EQ(tabs->GetPageText(2), "= c.txt");
}

// With every file backed up already, leaving them out would leave nothing.
TEST_F(ProcessingTest, WhenEveryFileHasABackupOnlyDeletingOrCancelIsOffered)
{
    const wxString path = dir.Write("a.txt", "x\n");
    dir.Write("a.txt.bak", "old\n");
    // The command doubles the line, so the result differs from the original and a new backup is
    // needed.
    MyFrame* frame = harness.Open(guitest::StringArray({path}), "[T][T]");
    guitest::MessageBoxRecord question;
    Journal journal;
    wxCommandEvent start;
    wxTEST_DIALOG(frame->OnStartProcessing(start), guitest::ExpectMessageBox(wxID_OK, &question),
                  wxExpectModal<ProcessingDialog>(), JournalBox(journal, frame));
    EXPECT_TRUE(question.message.StartsWith("The file has a backup already")) << question.message;
    // Neither Yes nor No is offered: with a single file that has a backup, leaving it out would
    // end in a run over nothing.
    EXPECT_EQ(question.style & (wxYES_NO | wxOK | wxCANCEL), wxOK | wxCANCEL);
    EXPECT_EQ(Read(path), "xx\n");
    // The backup now holds the content from just before this run; the old one was deleted after
    // OK.
    EXPECT_EQ(Read(path + ".bak"), "x\n");
}

TEST_F(ProcessingTest, ARunThatRewroteNothingKeepsTheUndoOfTheRunBefore)
{
    const wxString a = dir.Write("a.txt", "a\n");
    const wxString b = dir.Write("b.txt", "b\n");
    MyFrame* frame = harness.Open(guitest::StringArray({a}), "[U][T]");
    Journal journal;
    Process(frame, journal);
    ASSERT_EQ(Read(a), "A\n");
    // Replaces the selection, so the file that can be undone is no longer among the open ones.
    frame->OpenFiles(guitest::StringArray({b}));
    FaultyFileSystem refusing;
    // The hook is asked before each file operation: an error number makes that step fail, and 0
    // lets it go ahead. Only opening b.txt is refused, so the run rewrites nothing.
    refusing.before = [](const FaultyFileSystem::Step& step) {
        return step.call == FaultyFileSystem::Call::Open && step.name == "b.txt" ? EACCES : 0;
    };
    // With a single worker the files are handled one after another.
    frame->SetProcessingWorkers(1);
    frame->SetProcessingFileSystem(refusing);
    ProcessWithProblems(frame, journal);
    ASSERT_EQ(Read(b), "b\n");

    // Asks the update handler directly whether the menu entry would be enabled, without opening a
    // menu.
    wxUpdateUIEvent update(ID_UNDO_PROCESSING);
    frame->OnUpdateUndoProcessing(update);
    EXPECT_TRUE(update.GetEnabled());
    // The record still describes the first run; the failed one has not replaced it with an empty
    // list.
    ASSERT_EQ(frame->LastRun().size(), 1u);
    EXPECT_EQ(frame->LastRun()[0].path, a.utf8_string());
    wxCommandEvent undo;
    // Undo works from the recorded path, so a.txt is put back although the selection holds only
    // b.txt.
    wxTEST_DIALOG(frame->OnUndoProcessing(undo), JournalBox(journal, frame));
    EXPECT_EQ(Read(a), "a\n");
}

TEST_F(ProcessingTest, WithoutKeptBackupsNoBackupIsLeft)
{
    // Set before the run, because the backup of each file is dropped as part of processing it.
    harness.Config().KeepBackupFiles = false;
    const wxArrayString paths = guitest::StringArray({dir.Write("a.txt", "a\n"), dir.Write("b.txt", "b\n")});
    MyFrame* frame = harness.Open(paths, "<[T]>");
    Journal journal;
    Process(frame, journal);
    for (const wxString& path : paths)
        EXPECT_FALSE(Exists(path + ".bak")) << path;
    EXPECT_EQ(Read(paths[1]), "<b>\n");
    // The frame remembers no backups, so there are none left to name or delete when it closes.
    EXPECT_TRUE(frame->BackupFiles().IsEmpty());
}

TEST_F(ProcessingTest, KeptBackupsAreDeletedAtExitAndOnesAlreadyGoneAreNoError)
{
    harness.Config().DeleteBackupFilesAfterProgramExit = true;
    const wxString a = dir.Write("a.txt", "a\n");
    const wxString b = dir.Write("b.txt", "b\n");
    MyFrame* frame = harness.Open(guitest::StringArray({a, b}), "[T]!");
    Journal journal;
    Process(frame, journal);
    // Without this the second run over a.txt would first ask about the old backup, and that
    // question is not among the expected dialogs.
    wxRemoveFile(a + ".bak");
    frame->OpenFiles(guitest::StringArray({a}));
    Process(frame, journal);
    // The list grows with each run and keeps repeats, so a.txt.bak stands in it twice. The
    // deletion at exit therefore meets a name that it has already removed.
    EXPECT_EQ(frame->BackupFiles(), guitest::StringArray({a + ".bak", b + ".bak", a + ".bak"}));
    journal.Clear();

    wxRemoveFile(b + ".bak");  // removed by the user before the program ends
    EXPECT_TRUE(harness.Close());
    EXPECT_FALSE(Exists(a + ".bak") || Exists(b + ".bak"));
    // Two runs each added one "!" to the line; deleting the backups does not touch the files.
    EXPECT_EQ(Read(a), "a!!\n");
    // Anything other than a flush here would be a message about a backup that was already gone.
    for (const wxString& entry : journal.Entries())
        EXPECT_EQ(entry, "flush");
}

// However the window is closed, it names the backups this session kept:
// those the user deleted meanwhile are not counted.
TEST_F(ProcessingTest, ClosingNamesHowManyBackupsAreKeptAndWhere)
{
    for (const guitest::FrameCloseWay& way : guitest::FrameCloseWays) {
        SCOPED_TRACE(way.name);
        // The third file lies in a directory of its own, so that the notice has two folders to
        // list.
        guitest::TempDir other;
        const wxString a = dir.Write("a.txt", "a\n");
        const wxString b = dir.Write("b.txt", "b\n");
        const wxString c = other.Write("c.txt", "c\n");
        MyFrame* frame = harness.Open(guitest::StringArray({a, b, c}), "[T]!");
        Journal journal;
        Process(frame, journal);
        // Three backups were made and one is removed by hand, which leaves one in each folder.
        wxRemoveFile(b + ".bak");
        guitest::MessageBoxRecord box;
        wxTEST_DIALOG(way.close(*frame), guitest::ExpectMessageBox(wxID_OK, &box).Describe("the backups kept"));
        // The folders in the order of their names.
        const wxString first = std::min(dir.Path(), other.Path());
        // The names of temporary directories differ from run to run, so the expected order is
        // worked out here instead of being written down.
        const wxString second = std::max(dir.Path(), other.Path());
        EXPECT_EQ(box.message, "2 backups of this session are kept in 2 folders:\n" + first + " (1)\n" + second +
                                   " (1)\n\nEach backup is named after its file with .bak added; "
                                   "lnw --restore FILE puts a file back from it.");
        EXPECT_TRUE(box.style & wxICON_INFORMATION);
        // The backups are checked after the frame is gone, since naming them must not lead to
        // their deletion at exit.
        EXPECT_TRUE(harness.WaitUntilDestroyed());
        EXPECT_TRUE(Exists(a + ".bak") && Exists(c + ".bak"));
        // All rounds use the same dir. A backup left behind would make the next round's run ask
        // about it.
        wxRemoveFile(a + ".bak");
        wxRemoveFile(c + ".bak");
    }
}

// Needs no frame, and the paths need not exist: the text is built from the names alone. An empty
// list gives an empty text.
TEST(KeptBackupsNotice, CountsAndFoldersAreWorded)
{
    // The last row has eight backups in seven folders, /2 holding two. Six folders are listed and
    // the seventh is summed up as "1 more folder".
    const struct {
        const char* name;
        std::vector<const char*> backups;
        const char* expected;
    } rows[] = {
        {"none", {}, ""},
        {"one", {"/n/a.txt.bak"}, "1 backup of this session is kept in /n."},
        {"one folder", {"/n/a.bak", "/n/b.bak"}, "2 backups of this session are kept in /n."},
        {"seven folders",
         {"/1/a", "/2/a", "/2/b", "/3/a", "/4/a", "/5/a", "/6/a", "/7/a"},
         "8 backups of this session are kept in 7 folders:\n/1 (1)\n/2 (2)\n/3 (1)\n/4 (1)\n/5 (1)\n/6 (1)"
         "\n...and 1 more folder."},
    };
    for (const auto& row : rows) {
        wxArrayString backups;
        for (const char* backup : row.backups)
            backups.Add(backup);
        const wxString notice = KeptBackupsNotice(backups);
        // The closing sentence about restoring is added only if there is a backup to speak of, so
        // the empty case is compared by itself.
        if (backups.IsEmpty())
            EXPECT_EQ(notice, "");
        else
            EXPECT_EQ(notice, wxString(row.expected) + "\n\nEach backup is named after its file with .bak added; "
                                                       "lnw --restore FILE puts a file back from it.")
                << row.name;
    }
}

// Names chosen as two files may come to name one file before the run (here
// b.txt is made a hard link of a.txt): the run still rewrites it once.
TEST_F(ProcessingTest, OneRunRewritesAFileOnceWhateverItsNames)
{
    // The frame starts on an unrelated file and stays open for both rounds; each round replaces
    // the selection through OpenFiles.
    MyFrame* frame = harness.Open(guitest::StringArray({dir.Write("first.txt", "f\n")}), "[C]: [T]");
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "backups kept" : "backups deleted");
        harness.Config().KeepBackupFiles = keep;
        guitest::TempDir local;
        const wxString a = local.Write("a.txt", "a=1\n");
        const wxString b = local.Write("b.txt", "b\n");
        frame->OpenFiles(guitest::StringArray({a, b}));
        // At selection time a.txt and b.txt were two different files. Replacing one by a link
        // afterwards means that the run itself has to notice that both names lead to the same
        // content.
        ASSERT_EQ(wxRemoveFile(b), true);
        ASSERT_EQ(link(a.fn_str(), b.fn_str()), 0);
        Journal journal;
        ProcessWithProblems(frame, journal);
        // The numbering shows how often the file was rewritten: a second pass would have given "1:
        // 1: a=1".
        EXPECT_EQ(Read(a), "1: a=1\n");
        ASSERT_FALSE(journal.Entries().empty());
        // The second name appears in the report although its content was rewritten, which is why
        // it is listed with "(rewritten)" and the reason.
        const wxString details = "details: " + b + " (rewritten)\n    The file \"" + b + "\" is the same file as \"" + a +
                                 "\"; it is rewritten only once.\n";
        EXPECT_EQ(journal.Entries().back().utf8_string(), details.utf8_string());
        // A backup exists exactly when the setting asks for one; the second name changes nothing
        // about that.
        EXPECT_EQ(Exists(a + ".bak"), keep);
    }
}

}  // namespace

namespace {

// Answers "Rewrite N files in place?", ticking "Don't ask again" if told to.
class RewriteQuestionAnswer : public wxExpectModalBase<wxRichMessageDialog, RewriteQuestionAnswer> {
public:
    // message must point to a string that outlives the dialog, since the question's text is
    // written there when the dialog is invoked.
    RewriteQuestionAnswer(int answer, bool dontAskAgain, wxString* message)
        : answer(answer), dontAskAgain(dontAskAgain), message(message) {}

protected:
    int OnInvoked(wxRichMessageDialog* dialog) const override
    {
        *message = dialog->GetMessage();
        // The dialog is never shown, so nobody can tick the box. Setting it up again with the same
        // text and the value true makes the dialog report it as checked.
        if (dontAskAgain)
            dialog->ShowCheckBox(dialog->GetCheckBoxText(), true);
        // Becomes the result of ShowModal, so it has to be one of the identifiers the frame
        // compares with.
        return answer;
    }

private:
    int answer;
    bool dontAskAgain;
    wxString* message;
};

// Takes over the helpers and members of ProcessingTest, but not its tests.
class RewriteQuestionTest : public ProcessingTest {
protected:
    // Turns the question on before a test opens its frame. The tests of the base fixture list no
    // such dialog and so depend on its being off.
    void SetUp() override { harness.Config().AskBeforeRewriting = true; }

    // Runs Start processing with the question expected first and leaves its text in asked. The
    // journal is local, because these tests look at the files and not at the closing box.
    void Start(MyFrame* frame, int answer, bool dontAskAgain)
    {
        wxCommandEvent start;
        Journal journal;
        // Only Yes leads on to the progress dialog and the closing box; after No any further
        // dialog would fail the test.
        if (answer == wxID_YES) {
            wxTEST_DIALOG(frame->OnStartProcessing(start),
                          RewriteQuestionAnswer(answer, dontAskAgain, &asked), wxExpectModal<ProcessingDialog>(),
                          JournalBox(journal, frame));
        } else {
            wxTEST_DIALOG(frame->OnStartProcessing(start),
                          RewriteQuestionAnswer(answer, dontAskAgain, &asked));
        }
    }

    // Text of the question asked last, overwritten by each Start.
    wxString asked;
};

TEST_F(RewriteQuestionTest, NamesTheCountAndWhetherBackupsAreKept)
{
    // Checks the wording by itself, including the singular; the tests below then need only compare
    // against this function.
    EXPECT_EQ(RewriteQuestion(1, true),
              "Rewrite 1 file in place?\n\nThe old content of each file is kept in a backup named "
              "after it with .bak appended.");
    EXPECT_EQ(RewriteQuestion(3, false),
              "Rewrite 3 files in place?\n\nNo backups are kept: each backup is deleted as soon as "
              "its file has been rewritten.");
}

TEST_F(RewriteQuestionTest, NoRewritesNothingYesRewrites)
{
    const wxArrayString paths = guitest::StringArray({dir.Write("a.txt", "a\n"), dir.Write("b.txt", "b\n")});
    MyFrame* frame = harness.Open(paths, "<[T]>");
    Start(frame, wxID_NO, false);
    EXPECT_EQ(asked, RewriteQuestion(2, true));
    EXPECT_EQ(Read(paths[0]), "a\n");
    EXPECT_FALSE(Exists(paths[0] + ".bak"));
    // An answer without the tick must leave the setting on, for No here and for Yes below.
    EXPECT_TRUE(harness.Config().AskBeforeRewriting);

    // The same frame and selection can be started again after a refusal, which shows that No left
    // nothing half done.
    Start(frame, wxID_YES, false);
    EXPECT_EQ(Read(paths[0]), "<a>\n");
    EXPECT_TRUE(harness.Config().AskBeforeRewriting);
}

TEST_F(RewriteQuestionTest, DontAskAgainIsStored)
{
    // Without kept backups the second run below finds no old backup, so the question about those
    // cannot appear among its dialogs.
    harness.Config().KeepBackupFiles = false;
    const wxArrayString paths = guitest::StringArray({dir.Write("a.txt", "a\n")});
    MyFrame* frame = harness.Open(paths, "<[T]>");
    Start(frame, wxID_YES, true);
    EXPECT_EQ(asked, RewriteQuestion(1, false));
    // The tick was passed on from the dialog to the configuration, where the next run looks for
    // it.
    EXPECT_FALSE(harness.Config().AskBeforeRewriting);
    EXPECT_EQ(Read(paths[0]), "<a>\n");

    // No question now: only the progress and the summary.
    Journal journal;
    wxCommandEvent start;
    // The rewrite question is left out of the list on purpose, so the test fails if it is asked
    // again.
    wxTEST_DIALOG(frame->OnStartProcessing(start), wxExpectModal<ProcessingDialog>(), JournalBox(journal, frame));
    // The second run works on the result of the first: "<a>" is wrapped once more.
    EXPECT_EQ(Read(paths[0]), "<<a>>\n");

}

}  // namespace
