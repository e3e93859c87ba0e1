/*
 * Checks the preview of a file in the frame, where each row pairs a loaded line with what the
 * command makes of it. The fixture writes a file into a temporary folder and opens it through a
 * frame harness; settings go into the harness's config before that, because the frame is built
 * from them, and the tests then read cells back through the list control. Tables of cases build
 * their own harness per case so that settings and widths don't carry over. Where message boxes are
 * due, the action runs inside wxTEST_DIALOG with one expectation per box, and the journal is
 * compared as an ordered record of log flushes and boxes.
 */
#include <sys/stat.h>
// The example window: what is loaded, and what each row shows.

#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "files/text_lines.h"
#include "processing_journal.h"
#include "language/command.h"
#include "processing/byte_text.h"
#include "processing/example_list.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

using processingtest::Column;
using processingtest::Journal;
using processingtest::JournalBox;

const long Old = ExampleList::OldColumn;
const long New = ExampleList::NewColumn;

namespace {

std::string NumberedLines(int count)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "k" + std::to_string(i) + "=v" + std::to_string(i % 7) + "\n";
    return bytes;
}

class ExampleTest : public ::testing::Test {
protected:
    // With the default command "[T]" the new content repeats the old, for tests that care about
    // something else. Set harness.Config() before calling this.
    MyFrame* Open(const std::string& bytes, const wxString& command = "[T]")
    {
        return harness.Open(guitest::StringArray({dir.Write("example.txt", bytes)}), command);
    }
    // SetValue, unlike ChangeValue, sends a text event, so the frame reacts as it does to typing.
    void Type(MyFrame* frame, const wxString& command) { frame->CommandLine()->SetValue(command); }
    // Calls the handler directly instead of sending a key, so the test needs no keyboard focus.
    void PressEnter(MyFrame* frame)
    {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, frame->CommandLine()->GetId());
        frame->OnCommandLineEnter(enter);
    }

    // Declared before the harness and so destroyed after it: the folder object outlives the
    // harness that opened files from it.
    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

TEST_F(ExampleTest, ColumnsAreSetUpWithTheirHeadingsAndStoredWidths)
{
    harness.Config().FirstColumnWidth = 123;
    harness.Config().SecondColumnWidth = 234;
    MyFrame* frame = Open("x\n");
    wxListView* list = frame->CurrentList();
    ASSERT_EQ(list->GetColumnCount(), 3);
    const char* headings[] = {"Line", "Old content", "New content"};
    for (int column = 0; column < 3; ++column) {
        wxListItem item;
        // GetColumn fills in only the fields named in the mask; without these two flags the text
        // and alignment checks below would read unset values.
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
        list->GetColumn(column, item);
        EXPECT_EQ(item.GetText(), headings[column]);
        EXPECT_EQ(item.GetAlign(), wxLIST_FORMAT_LEFT);
    }
    EXPECT_EQ(list->GetColumnWidth(Old), 123);
    // The last column reaches the right edge of a wider page.
    EXPECT_GE(list->GetColumnWidth(New), 234);
    EXPECT_TRUE(list->GetImageList(wxIMAGE_LIST_SMALL));
    EXPECT_TRUE(list->GetFont().IsFixedWidth());
}

TEST_F(ExampleTest, WithoutStoredWidthsAPageAddedLaterGetsHalfTheCurrentPage)
{
    MyFrame* frame = Open("x\n");
    // Lets pending layout events run first, as the widths below are read from the laid-out page.
    guitest::ProcessPending();
    wxListView* list = frame->CurrentList();
    // The two content columns share what the line column leaves: a client area of 640 with a line
    // column of 40 would give 300 each.
    const int half = (list->GetClientSize().GetWidth() - list->GetColumnWidth(ExampleList::LineColumn)) / 2;
    // Rules out a page too narrow to tell a real half from a minimum width.
    ASSERT_GT(half, 40);
    frame->AddFiles(guitest::StringArray({dir.Write("later.txt", "y\n")}));
    wxListView* later = dynamic_cast<wxListView*>(frame->FileNotebook()->GetPage(1));
    EXPECT_EQ(later->GetColumnWidth(Old), half);
    EXPECT_EQ(later->GetColumnWidth(New), half);
}

// Widths taken from the page grow with the window until the user sets one;
// stored widths stay as they were stored.
TEST_F(ExampleTest, ColumnsFromThePageFollowItsWidthUntilTheUserMovesADivider)
{
    // A stored width of -1 means none is stored. Only a page with no stored width and no dragged
    // divider follows the window; either one alone pins the column.
    const struct {
        int storedWidth;
        bool dragged;
        bool follows;
    } rows[] = {{-1, false, true}, {-1, true, false}, {150, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.storedWidth << " " << row.dragged);
        guitest::FrameHarness local;
        local.Config().FirstColumnWidth = row.storedWidth;
        local.Config().SecondColumnWidth = row.storedWidth;
        MyFrame* frame = local.Open(guitest::StringArray({dir.Write("w.txt", "x\n")}));
        frame->SetSize(600, 500);
        guitest::ProcessPending();
        wxListView* list = frame->CurrentList();
        if (row.dragged) {
            // Only announces the end of a drag and moves nothing, so what counts here is that the
            // user touched a divider, not which width came out of it.
            wxListEvent dragged(wxEVT_LIST_COL_END_DRAG, list->GetId());
            dragged.SetEventObject(list);
            list->GetEventHandler()->ProcessEvent(dragged);
        }
        // Taken after the drag and at the narrow size, so that growth from here on can only come
        // from the resize.
        const int before = list->GetColumnWidth(Old);
        frame->SetSize(1200, 700);
        // The list of files beside the pages keeps its width.
        ASSERT_TRUE(guitest::YieldUntil([&] { return dynamic_cast<ExampleList*>(list)->RowsWidth() > 800; }));
        guitest::ProcessPending();
        EXPECT_EQ(list->GetColumnWidth(Old) > before, row.follows);
        // Whichever way, the columns fill the page: no empty column after the last.
        int widths = 0;
        // Holds for pinned columns too: when the old content keeps 150, the last column has to
        // take up the rest.
        for (int column = 0; column < list->GetColumnCount(); ++column)
            widths += list->GetColumnWidth(column);
        EXPECT_EQ(widths, dynamic_cast<ExampleList*>(list)->RowsWidth());
    }
}

TEST_F(ExampleTest, LinesLoadedFollowWhatToLoadAndTheCount)
{
    struct Row {
        int whatToLoad;
        int count;
        int lines;
        int rows;
    };
    // A file shorter than the count gives all its lines (5 of 20), a longer one is cut at the
    // count (20 of 100). The value 7 acts like 2, and 0 loads everything whatever the count. A
    // count of 0 or below gives no rows, as does an empty file.
    const Row rows[] = {{2, 20, 5, 5}, {2, 20, 100, 20}, {7, 20, 100, 20}, {0, 20, 100, 100},
                        {2, 0, 10, 0}, {2, -5, 10, 0},  {2, 20, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.whatToLoad << " " << row.count << " " << row.lines);
        guitest::FrameHarness local;
        local.Config().WhatToLoad = row.whatToLoad;
        local.Config().LoadLinesCount = row.count;
        local.Config().LastCommand = "<[T]>";
        MyFrame* frame = local.Open(guitest::StringArray({dir.Write("n.txt", NumberedLines(row.lines))}));
        // Asserted, not expected, since the last row is read by this number below.
        ASSERT_EQ(frame->CurrentList()->GetItemCount(), row.rows);
        EXPECT_EQ(frame->ExampleLines().Count(), static_cast<size_t>(row.rows));
        if (row.rows > 0) {
            // The last row shows that the lines come from the start of the file: with 20 rows it
            // must be "k20=v6", as 20 mod 7 is 6, while the last 20 lines of 100 would end in
            // "k100=v2".
            EXPECT_EQ(frame->CurrentList()->GetItemText(row.rows - 1, Old),
                      "k" + std::to_string(row.rows) + "=v" + std::to_string(row.rows % 7));
            EXPECT_EQ(frame->CurrentList()->GetItemText(0, New), "<k1=v1>");
        }
    }
}

// "First N lines" holds only those: a sparse tail of 5 GiB after them is
// never loaded. The rest is read through in the background only to see
// whether the file is UTF-8: the Latin-1 byte below the rows turns them to
// Latin-1, as processing takes the file.
TEST_F(ExampleTest, FirstLinesOfAHugeFileAreShownWithoutHoldingTheRest)
{
    harness.Config().WhatToLoad = 2;
    harness.Config().LoadLinesCount = 2;
    // The first line holds a valid UTF-8 pair, C3 A9. The lone E9 before the newline on the third
    // line is not valid UTF-8, and it lies outside the two rows loaded.
    const wxString path = dir.Write("huge.txt", "caf\xc3\xa9\nk2\nk3 \xe9\n");
    // Growing the file adds zero bytes without writing them, so it takes little disk space where
    // sparse files are supported. The cast keeps 5 << 30 from overflowing an int.
    std::filesystem::resize_file(path.utf8_string(), std::uintmax_t(5) << 30);
    harness.Config().LastCommand = "<[T]>";
    MyFrame* frame = harness.Open(guitest::StringArray({path}));
    ASSERT_EQ(frame->CurrentList()->GetItemCount(), 2);
    EXPECT_EQ(frame->ExampleLines().Count(), 2u);
    // The verdict on the encoding arrives after the rows are first shown, hence the wait. Once it
    // does, C3 and A9 are two Latin-1 characters, U+00C3 and U+00A9, in place of one accented
    // letter.
    EXPECT_TRUE(guitest::YieldUntil(
        [frame] { return frame->CurrentList()->GetItemText(0, Old) == wxString::FromUTF8("caf\xc3\x83\xc2\xa9"); }));
    EXPECT_EQ(frame->CurrentList()->GetItemText(1, New), "<k2>");
}

TEST_F(ExampleTest, SyntaxErrorShowsInTheFirstRowOnly)
{
    // A bad command leaves the old content readable, and the message takes the place of the first
    // row's new content. Typing a valid command must then fill all rows again.
    MyFrame* frame = Open("one\ntwo\nthree\n", "[X]");
    EXPECT_EQ(Column(frame->CurrentList(), Old), (std::vector<wxString>{"one", "two", "three"}));
    EXPECT_EQ(Column(frame->CurrentList(), New), (std::vector<wxString>{"Syntax error", "", ""}));
    Type(frame, "[T]!");
    EXPECT_EQ(Column(frame->CurrentList(), New), (std::vector<wxString>{"one!", "two!", "three!"}));
}

TEST_F(ExampleTest, EmptyFileWithASyntaxErrorShowsNothing)
{
    // The error message needs a first row to stand in, and an empty file has none.
    MyFrame* frame = Open("", "[");
    EXPECT_EQ(frame->CurrentList()->GetItemCount(), 0);
}

TEST_F(ExampleTest, WithoutAutomaticRefreshTypingWaitsForEnter)
{
    // The setting holds back only typing: the rows are still computed when the file is opened.
    harness.Config().RefreshAutomatically = false;
    MyFrame* frame = Open("a\nb\n", "1[T]");
    EXPECT_EQ(Column(frame->CurrentList(), New), (std::vector<wxString>{"1a", "1b"}));
    Type(frame, "2[T]");
    EXPECT_EQ(Column(frame->CurrentList(), New), (std::vector<wxString>{"1a", "1b"}));
    PressEnter(frame);
    EXPECT_EQ(Column(frame->CurrentList(), New), (std::vector<wxString>{"2a", "2b"}));
}

TEST_F(ExampleTest, CountersStartAtTheirStartValueInTheFirstRowAtEveryRefresh)
{
    MyFrame* frame = Open("a\nb\nc\n", "[C5+2]:[T]");
    // A counter that ran on from the last refresh would begin the second round at 11 instead of 5.
    for (int refresh = 0; refresh < 3; ++refresh) {
        EXPECT_EQ(Column(frame->CurrentList(), New), (std::vector<wxString>{"5:a", "7:b", "9:c"}));
        PressEnter(frame);
    }
}

TEST_F(ExampleTest, BytesAreShownAsUtf8WhenValidElseAsLatin1)
{
    // E9 followed by a blank is not UTF-8, so the whole second line is read as Latin-1, where A4
    // is the currency sign. The third gives its length, 8, because a plain C string would end at
    // the NUL; the cell shows that byte by name.
    const struct {
        std::string bytes;
        wxString shown;
    } rows[] = {
        {"caf\xc3\xa9 \xe2\x82\xac", wxString::FromUTF8("caf\xc3\xa9 \xe2\x82\xac")},
        {"caf\xe9 \xa4", wxString(L"caf\u00e9 \u00a4")},
        {std::string("nul\0byte", 8), wxString(L"nul\u2039NUL\u203abyte")},
    };
    for (const auto& row : rows) {
        guitest::FrameHarness local;
        local.Config().LastCommand = "[T]|[T]";
        // The CR LF belongs to the line end, so neither cell may show a trace of it.
        MyFrame* frame = local.Open(guitest::StringArray({dir.Write("bytes.txt", row.bytes + "\r\n")}));
        ASSERT_EQ(frame->CurrentList()->GetItemCount(), 1);
        EXPECT_EQ(frame->CurrentList()->GetItemText(0, Old), row.shown);
        EXPECT_EQ(frame->CurrentList()->GetItemText(0, New), row.shown + "|" + row.shown);
    }
}

TEST_F(ExampleTest, TypedNonAsciiReachesTheLanguageAsUtf8)
{
    // Opens with an empty command, so that the accented letter comes in through the text field and
    // not through the stored settings.
    MyFrame* frame = Open("x\n", "");
    Type(frame, wxString::FromUTF8("\xc3\xa9[T]"));
    EXPECT_EQ(frame->CurrentList()->GetItemText(0, New), wxString::FromUTF8("\xc3\xa9x"));
}

// The rows are produced on demand; whatever order they are asked in, and
// whatever else parses the frame's command meanwhile, they equal one run over
// the lines in order.
TEST_F(ExampleTest, RowsEqualASequentialTransformation)
{
    const std::string bytes = NumberedLines(300);
    // The counters make a row's text depend on how many rows came before it, so a row worked out
    // from the wrong position shows a wrong number.
    const char* command = "[C]-[Cx+3:2]-[U][B;=][n]=[A;=]";
    MyFrame* frame = Open(bytes, command);

    TextLines lines;
    lines.Assign(bytes);
    // A separate object with its own counters, run once from the first line to the last, gives the
    // reference.
    Command sequential;
    ASSERT_TRUE(sequential.Parse(command));
    std::vector<wxString> expected;
    std::string output;
    for (size_t row = 0; row < lines.Count(); ++row) {
        sequential.Transform(lines.Line(row), output);
        expected.push_back(DisplayText(output));
    }

    wxListView* list = frame->CurrentList();
    ASSERT_EQ(list->GetItemCount(), 300);
    // Puts a broken command into the object the frame hands out. The rows asked for next must not
    // depend on its state.
    frame->GetCommand()->Parse("[");
    // Starts at the end and jumps back and forth; going from 130 to 64 and then 63 asks for rows
    // that lie before the one just made.
    const long probes[] = {299, 0, 130, 64, 63, 1};
    for (long row : probes)
        EXPECT_EQ(list->GetItemText(row, New), expected[row]) << "row " << row;
    EXPECT_EQ(Column(list, New), expected);
}

// "No lines" is said in the list, as soon as it is chosen, not shown as an empty table.
TEST_F(ExampleTest, NoLinesSaysSoInTheList)
{
    MyFrame* frame = Open("a\nb\n", "1[T]");
    // Changing the setting of an open frame shows only after ReloadExample.
    frame->Config()->WhatToLoad = 1;
    frame->ReloadExample();
    wxListView* list = frame->CurrentList();
    // The message takes up a row although no line is loaded, so in this state a row number must
    // not be used as a line number.
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, ExampleList::LineColumn), "");
    EXPECT_EQ(list->GetItemText(0, Old), wxString(L"No lines shown: Preferences \u2192 \u201cNo lines (no preview)\u201d"));
    EXPECT_EQ(list->GetItemText(0, New), "");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "No lines shown");
    EXPECT_EQ(frame->ExampleLines().Count(), 0u);
}

TEST_F(ExampleTest, WhatToLoadOneStillDropsAnUnreadableFile)
{
    harness.Config().WhatToLoad = 1;
    const wxString gone = dir.Write("gone.txt", "g\n");
    const wxString kept = dir.Write("kept.txt", "k\n");
    MyFrame* frame = harness.Open(guitest::StringArray({kept, gone}));
    // Removed only after opening, so the failure comes when its page is selected. Although no
    // lines would be shown, the file must still be tried.
    wxRemoveFile(gone);
    Journal journal;
    wxTEST_DIALOG(
        {
            frame->FileNotebook()->SetSelection(1);
            guitest::ProcessPending();
        },
        JournalBox(journal, frame));
    // Idle time may flush the log once more afterwards.
    ASSERT_GE(journal.Entries().size(), 2u);
    EXPECT_EQ(std::vector<wxString>(journal.Entries().begin(), journal.Entries().begin() + 2),
              (std::vector<wxString>{"flush", "box: Can't open file: Can't open file " + gone +
                                                  ": No such file or directory.\nThe file will be removed from "
                                                  "your selection. [i]"}));
    EXPECT_EQ(frame->Files(), guitest::StringArray({kept}));
}

TEST_F(ExampleTest, EachUnreadableFileIsReportedAndRemovedOnce)
{
    const wxString first = dir.Write("first.txt", "1\n");
    const wxString second = dir.Write("second.txt", "2\n");
    const wxString readable = dir.Write("third.txt", "three\n");
    wxRemoveFile(first);
    wxRemoveFile(second);
    Journal journal;
    MyFrame* frame = nullptr;
    // The boxes appear while the frame is still being opened and the pointer is still null, so
    // their parent is not checked. Two expectations allow for exactly one box per missing file.
    wxTEST_DIALOG(frame = harness.Open(guitest::StringArray({first, second, readable})), JournalBox(journal, nullptr),
                  JournalBox(journal, nullptr));
    // One message per file, naming it.
    auto box = [](const wxString& path) {
        return "box: Can't open file: Can't open file " + path +
               ": No such file or directory.\nThe file will be removed from your selection. [i]";
    };
    // The log is flushed before each box, so that earlier messages are seen ahead of it.
    EXPECT_EQ(journal.Entries(), (std::vector<wxString>{"flush", box(first), "flush", box(second)}));
    EXPECT_EQ(frame->Files(), guitest::StringArray({readable}));
    EXPECT_EQ(Column(frame->CurrentList(), Old), std::vector<wxString>{"three"});
}

TEST_F(ExampleTest, LosingTheLastFileAsksOnceAndShowsTheChoice)
{
    const wxString gone = dir.Write("gone.txt", "g\n");
    const wxArrayString chosen = guitest::StringArray({dir.Write("x.txt", "x\n"), dir.Write("y.txt", "y\n")});
    MyFrame* frame = harness.Open(guitest::StringArray({gone}));
    wxRemoveFile(gone);
    Journal journal;
    // One box names the file and the reason, and says what comes next.
    wxTEST_DIALOG(frame->ReloadExample(), JournalBox(journal), wxExpectModal<StartScreenDialog>::Files(chosen));
    EXPECT_EQ(journal.Entries(),
              (std::vector<wxString>{"flush",
                                     "box: Can't open file: Can't open file " + gone +
                                         ": No such file or directory.\n\nThere are no files opened.\nYou have "
                                         "to choose something from the next dialog. [!]"}));
    EXPECT_EQ(frame->Files(), chosen);
    // Of the files chosen, the second is the one shown, hence "y" in the row below.
    EXPECT_EQ(frame->FileNotebook()->GetSelection(), 1);
    EXPECT_EQ(Column(frame->CurrentList(), Old), std::vector<wxString>{"y"});
}

// A FIFO or a device never reaches the preview: it is refused at once, with
// no wait for a writer and no endless read, and leaves the selection.
TEST_F(ExampleTest, AFifoOrDeviceIsRefusedAtOnce)
{
    const wxString fifo = dir.PathOf("fifo");
    // PathOf only names the path; this creates the FIFO. An ordinary open for reading would block
    // on it until a writer came, so a broken check shows up as a hanging test rather than a failed
    // comparison.
    ASSERT_EQ(mkfifo(fifo.fn_str(), 0600), 0);
    const wxString readable = dir.Write("r.txt", "r\n");
    Journal journal;
    MyFrame* frame = nullptr;
    // The usable file comes last, which shows that opening goes on after both refusals.
    wxTEST_DIALOG(frame = harness.Open(guitest::StringArray({fifo, "/dev/zero", readable})), JournalBox(journal, nullptr),
                  JournalBox(journal, nullptr));
    auto box = [](const wxString& path) {
        return "box: Can't open file: Can't open file " + path +
               ": Not a regular file.\nThe file will be removed from your selection. [i]";
    };
    EXPECT_EQ(journal.Entries(), (std::vector<wxString>{"flush", box(fifo), "flush", box("/dev/zero")}));
    EXPECT_EQ(frame->Files(), guitest::StringArray({readable}));
}

}  // namespace
