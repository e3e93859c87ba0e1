// The example window: what is loaded, and what each row shows.

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "files/text_lines.h"
#include "processing_journal.h"
#include "language/command.h"
#include "processing/byte_text.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

using processingtest::Column;
using processingtest::Journal;
using processingtest::JournalBox;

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
    MyFrame* Open(const std::string& bytes, const wxString& command = "[T]")
    {
        harness.Config().LastCommand = command;
        return harness.Open(guitest::StringArray({dir.Write("example.txt", bytes)}));
    }
    void Type(MyFrame* frame, const wxString& command) { frame->CommandLine()->SetValue(command); }
    void PressEnter(MyFrame* frame)
    {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, frame->CommandLine()->GetId());
        frame->OnCommandLineEnter(enter);
    }

    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

TEST_F(ExampleTest, ColumnsAreSetUpWithTheirHeadingsAndStoredWidths)
{
    harness.Config().FirstColumnWidth = 123;
    harness.Config().SecondColumnWidth = 234;
    MyFrame* frame = Open("x\n");
    wxListView* list = frame->CurrentList();
    ASSERT_EQ(list->GetColumnCount(), 2);
    const char* headings[] = {"Old content", "New content"};
    const int widths[] = {123, 234};
    for (int column = 0; column < 2; ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
        list->GetColumn(column, item);
        EXPECT_EQ(item.GetText(), headings[column]);
        EXPECT_EQ(item.GetAlign(), wxLIST_FORMAT_CENTRE);
        EXPECT_EQ(list->GetColumnWidth(column), widths[column]);
    }
    EXPECT_TRUE(list->GetImageList(wxIMAGE_LIST_SMALL));
}

TEST_F(ExampleTest, WithoutStoredWidthsAPageAddedLaterGetsHalfTheCurrentPage)
{
    MyFrame* frame = Open("x\n");
    guitest::ProcessPending();
    const int half = frame->CurrentList()->GetClientSize().GetWidth() / 2;
    ASSERT_GT(half, 40);
    frame->AddFiles(guitest::StringArray({dir.Write("later.txt", "y\n")}));
    wxListView* later = dynamic_cast<wxListView*>(frame->FileNotebook()->GetPage(1));
    EXPECT_EQ(later->GetColumnWidth(0), half);
    EXPECT_EQ(later->GetColumnWidth(1), half);
}

// Widths taken from the page grow with the window until the user sets one;
// stored widths stay as they were stored.
TEST_F(ExampleTest, ColumnsFromThePageFollowItsWidthUntilTheUserMovesADivider)
{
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
            wxListEvent dragged(wxEVT_LIST_COL_END_DRAG, list->GetId());
            dragged.SetEventObject(list);
            list->GetEventHandler()->ProcessEvent(dragged);
        }
        const int before = list->GetColumnWidth(0);
        frame->SetSize(1200, 700);
        ASSERT_TRUE(guitest::YieldUntil([&] { return list->GetClientSize().GetWidth() > 2 * before + 100; }));
        guitest::ProcessPending();
        EXPECT_EQ(list->GetColumnWidth(0) > before, row.follows);
        EXPECT_EQ(list->GetColumnWidth(1), list->GetColumnWidth(0));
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
    const Row rows[] = {{2, 20, 5, 5}, {2, 20, 100, 20}, {7, 20, 100, 20}, {0, 20, 100, 100},
                        {2, 0, 10, 0}, {2, -5, 10, 0},  {2, 20, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.whatToLoad << " " << row.count << " " << row.lines);
        guitest::FrameHarness local;
        local.Config().WhatToLoad = row.whatToLoad;
        local.Config().LoadLinesCount = row.count;
        local.Config().LastCommand = "<[T]>";
        MyFrame* frame = local.Open(guitest::StringArray({dir.Write("n.txt", NumberedLines(row.lines))}));
        ASSERT_EQ(frame->CurrentList()->GetItemCount(), row.rows);
        EXPECT_EQ(frame->ExampleLines().Count(), static_cast<size_t>(row.rows));
        if (row.rows > 0) {
            EXPECT_EQ(frame->CurrentList()->GetItemText(row.rows - 1, 0),
                      "k" + std::to_string(row.rows) + "=v" + std::to_string(row.rows % 7));
            EXPECT_EQ(frame->CurrentList()->GetItemText(0, 1), "<k1=v1>");
        }
    }
}

TEST_F(ExampleTest, SyntaxErrorShowsInTheFirstRowOnly)
{
    MyFrame* frame = Open("one\ntwo\nthree\n", "[X]");
    EXPECT_EQ(Column(frame->CurrentList(), 0), (std::vector<wxString>{"one", "two", "three"}));
    EXPECT_EQ(Column(frame->CurrentList(), 1), (std::vector<wxString>{"Syntax error", "", ""}));
    Type(frame, "[T]!");
    EXPECT_EQ(Column(frame->CurrentList(), 1), (std::vector<wxString>{"one!", "two!", "three!"}));
}

TEST_F(ExampleTest, EmptyFileWithASyntaxErrorShowsNothing)
{
    MyFrame* frame = Open("", "[");
    EXPECT_EQ(frame->CurrentList()->GetItemCount(), 0);
}

TEST_F(ExampleTest, WithoutAutomaticRefreshTypingWaitsForEnter)
{
    harness.Config().RefreshAutomatically = false;
    MyFrame* frame = Open("a\nb\n", "1[T]");
    EXPECT_EQ(Column(frame->CurrentList(), 1), (std::vector<wxString>{"1a", "1b"}));
    Type(frame, "2[T]");
    EXPECT_EQ(Column(frame->CurrentList(), 1), (std::vector<wxString>{"1a", "1b"}));
    PressEnter(frame);
    EXPECT_EQ(Column(frame->CurrentList(), 1), (std::vector<wxString>{"2a", "2b"}));
}

TEST_F(ExampleTest, CountersStartAtTheirStartValueInTheFirstRowAtEveryRefresh)
{
    MyFrame* frame = Open("a\nb\nc\n", "[C5+2]:[T]");
    for (int refresh = 0; refresh < 3; ++refresh) {
        EXPECT_EQ(Column(frame->CurrentList(), 1), (std::vector<wxString>{"5:a", "7:b", "9:c"}));
        PressEnter(frame);
    }
}

TEST_F(ExampleTest, BytesAreShownAsUtf8WhenValidElseAsLatin1)
{
    const struct {
        std::string bytes;
        wxString shown;
    } rows[] = {
        {"caf\xc3\xa9 \xe2\x82\xac", wxString::FromUTF8("caf\xc3\xa9 \xe2\x82\xac")},
        {"caf\xe9 \xa4", wxString(L"caf\u00e9 \u00a4")},
        {std::string("nul\0byte", 8), DisplayText(std::string_view("nul\0byte", 8))},
    };
    for (const auto& row : rows) {
        guitest::FrameHarness local;
        local.Config().LastCommand = "[T]|[T]";
        MyFrame* frame = local.Open(guitest::StringArray({dir.Write("bytes.txt", row.bytes + "\r\n")}));
        ASSERT_EQ(frame->CurrentList()->GetItemCount(), 1);
        EXPECT_EQ(frame->CurrentList()->GetItemText(0, 0), row.shown);
        EXPECT_EQ(frame->CurrentList()->GetItemText(0, 1), row.shown + "|" + row.shown);
    }
}

TEST_F(ExampleTest, TypedNonAsciiReachesTheLanguageAsUtf8)
{
    MyFrame* frame = Open("x\n", "");
    Type(frame, wxString::FromUTF8("\xc3\xa9[T]"));
    EXPECT_EQ(frame->CurrentList()->GetItemText(0, 1), wxString::FromUTF8("\xc3\xa9x"));
}

// The rows are produced on demand; whatever order they are asked in, and
// whatever else parses the frame's command meanwhile, they equal one run over
// the lines in order.
TEST_F(ExampleTest, RowsEqualASequentialTransformation)
{
    const std::string bytes = NumberedLines(300);
    const char* command = "[C]-[Cx+3:2]-[U][B;=][n]=[A;=]";
    MyFrame* frame = Open(bytes, command);

    TextLines lines;
    lines.Assign(bytes);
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
    frame->GetCommand()->Parse("[");
    const long probes[] = {299, 0, 130, 64, 63, 1};
    for (long row : probes)
        EXPECT_EQ(list->GetItemText(row, 1), expected[row]) << "row " << row;
    EXPECT_EQ(Column(list, 1), expected);
}

TEST_F(ExampleTest, WhatToLoadOneNeitherFillsNorClears)
{
    MyFrame* frame = Open("a\nb\n", "1[T]");
    frame->Config()->WhatToLoad = 1;
    Type(frame, "2[T]");
    frame->ReloadExample();
    EXPECT_EQ(Column(frame->CurrentList(), 0), (std::vector<wxString>{"a", "b"}));
    EXPECT_EQ(Column(frame->CurrentList(), 1), (std::vector<wxString>{"1a", "1b"}));
    EXPECT_EQ(frame->ExampleLines().Count(), 0u);
}

TEST_F(ExampleTest, WhatToLoadOneStillDropsAnUnreadableFile)
{
    harness.Config().WhatToLoad = 1;
    const wxString gone = dir.Write("gone.txt", "g\n");
    const wxString kept = dir.Write("kept.txt", "k\n");
    MyFrame* frame = harness.Open(guitest::StringArray({kept, gone}));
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
                                                  ".\nThe file will be removed from your selection [i]"}));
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
    wxTEST_DIALOG(frame = harness.Open(guitest::StringArray({first, second, readable})), JournalBox(journal, nullptr),
                  JournalBox(journal, nullptr));
    // One message per file, naming it.
    auto box = [](const wxString& path) {
        return "box: Can't open file: Can't open file " + path +
               ".\nThe file will be removed from your selection [i]";
    };
    EXPECT_EQ(journal.Entries(), (std::vector<wxString>{"flush", box(first), "flush", box(second)}));
    EXPECT_EQ(frame->Files(), guitest::StringArray({readable}));
    EXPECT_EQ(Column(frame->CurrentList(), 0), std::vector<wxString>{"three"});
}

TEST_F(ExampleTest, LosingTheLastFileAsksOnceAndShowsTheChoice)
{
    const wxString gone = dir.Write("gone.txt", "g\n");
    const wxArrayString chosen = guitest::StringArray({dir.Write("x.txt", "x\n"), dir.Write("y.txt", "y\n")});
    MyFrame* frame = harness.Open(guitest::StringArray({gone}));
    wxRemoveFile(gone);
    Journal journal;
    wxTEST_DIALOG(frame->ReloadExample(), JournalBox(journal), JournalBox(journal),
                  wxExpectModal<StartScreenDialog>::Files(chosen));
    EXPECT_EQ(journal.Entries(),
              (std::vector<wxString>{"flush",
                                     "box: Can't open file: Can't open file " + gone +
                                         ".\nThe file will be removed from your selection [i]",
                                     "box: Linewright: There are no files opened.\nYou have to choose "
                                     "something from the next dialog. [!]"}));
    EXPECT_EQ(frame->Files(), chosen);
    EXPECT_EQ(frame->FileNotebook()->GetSelection(), 1);
    EXPECT_EQ(Column(frame->CurrentList(), 0), std::vector<wxString>{"y"});
}

}  // namespace
