// "Changed lines only": the example list shows the rows whose line the
// command changes, each with its line number, exactly the lines a rewrite
// changes; every row again when switched off, after a syntax error, or on a
// page that refuses the command.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "files/line_changes.h"
#include "frame/my_frame.h"
#include "language/command.h"
#include "processing/example_list.h"
#include "processing/preview_wording.h"
#include "processing_journal.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

using processingtest::Column;

namespace {

const long Line = ExampleList::LineColumn;
const long Old = ExampleList::OldColumn;
const long New = ExampleList::NewColumn;

class ChangedOnly : public ::testing::Test {
protected:
    MyFrame* Open(const std::string& content, const wxString& command)
    {
        return harness.Open(guitest::StringArray({dir.Write("file.txt", content)}), command);
    }
    static ExampleList* List(MyFrame* frame) { return dynamic_cast<ExampleList*>(frame->CurrentList()); }
    static wxString Status(MyFrame* frame) { return frame->GetStatusBar()->GetStatusText(); }
    static void Type(MyFrame* frame, const wxString& command) { frame->CommandLine()->SetValue(command); }
    static wxCheckBox* Switch(MyFrame* frame)
    {
        return wxDynamicCast(frame->FindWindow(XRCID("changed_only")), wxCheckBox);
    }
    // As a click on the check box does.
    static void SetSwitch(MyFrame* frame, bool on)
    {
        wxCheckBox* box = Switch(frame);
        ASSERT_TRUE(box);
        box->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetInt(on);
        click.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(click);
    }
    // The line numbers the rows show, from 1.
    static std::vector<std::uint64_t> LineNumbers(ExampleList* list)
    {
        std::vector<std::uint64_t> numbers;
        for (wxString text : Column(list, Line)) {
            unsigned long long number = 0;
            text.Trim(false).BeforeFirst(' ').ToULongLong(&number);
            numbers.push_back(number);
        }
        return numbers;
    }
    // The lines a rewrite with `command` changes in `path`, from 1.
    static std::vector<std::uint64_t> RewrittenLines(const wxString& path, const std::string& command)
    {
        Command parsed;
        EXPECT_TRUE(parsed.Parse(command));
        const int fd = open(path.utf8_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        std::vector<std::uint64_t> lines;
        CompareLines(fd, parsed, LinesWanted::Changed, [&](const ComparedLine& line) {
            if (line.Changed())
                lines.push_back(line.row + 1);
            return true;
        });
        close(fd);
        return lines;
    }

    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

TEST_F(ChangedOnly, RowsAreTheLinesTheRewriteChangesWithTheirNumbers)
{
    const struct {
        const char* name;
        std::string content;
        std::string command;
        std::vector<std::uint64_t> lines;
        wxString status;
    } rows[] = {
        {"one of three", "KEEP\nx-y\n\tZ\n", "[U][T]", {2}, "Changed lines only: 1 of 3 lines"},
        {"CR LF and lone CR ends", "a\r\nB\rc\n", "[U][T]", {1, 3}, "Changed lines only: 2 of 3 lines"},
        {"last line without an end", "A\nb", "[U][T]", {2}, "Changed lines only: 1 of 2 lines"},
        {"every line made empty, the last given an end", "A\nb", "", {1, 2}, "Changed lines only: 2 of 2 lines"},
        {"empty lines kept", "\n\nx\n", "[T]", {}, "No line changes."},
        {"none changes", "SAME\nX\n", "[U][T]", {}, "No line changes."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        guitest::FrameHarness local;
        local.Config().ChangedLinesOnly = true;
        const wxString path = dir.Write("case.txt", row.content);
        MyFrame* frame = local.Open(guitest::StringArray({path}), wxString::FromUTF8(row.command));
        ExampleList* list = List(frame);
        ASSERT_TRUE(list);
        EXPECT_TRUE(Switch(frame)->GetValue());
        EXPECT_EQ(LineNumbers(list), row.lines);
        EXPECT_EQ(LineNumbers(list), RewrittenLines(path, row.command)) << "as the rewrite decides";
        EXPECT_EQ(Status(frame), row.status);
        for (long item = 0; item < list->GetItemCount(); ++item)
            EXPECT_TRUE(list->GetItemText(item, Line).EndsWith(L"\u25cf")) << item;
        ASSERT_TRUE(local.Close());
    }
}

// With the first lines loaded, the changed ones among them.
TEST_F(ChangedOnly, OfTheFirstLinesLoadedTheChangedOnes)
{
    harness.Config().ChangedLinesOnly = true;
    harness.Config().WhatToLoad = 2;
    harness.Config().LoadLinesCount = 3;
    MyFrame* frame = Open("a\nB\nc\nd\n", "[U][T]");
    ExampleList* list = List(frame);
    ASSERT_TRUE(list);
    EXPECT_EQ(LineNumbers(list), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(Status(frame), "Changed lines only: 2 of 3 lines");
}

// Switched on and off, the focused line keeps its place where it has a row;
// the detail below the list follows the row; going to a line goes to the
// next changed one; the switch is kept in the store.
TEST_F(ChangedOnly, SwitchingShowsChangedRowsAndBackEveryRow)
{
    MyFrame* frame = Open("a\nKEEP\nb\nSAME\nc\n", "[U][T]");
    ExampleList* list = List(frame);
    ASSERT_TRUE(list);
    EXPECT_FALSE(Switch(frame)->GetValue());
    EXPECT_EQ(list->GetItemCount(), 5);
    list->GoToLine(2);
    SetSwitch(frame, true);
    EXPECT_TRUE(harness.Config().ChangedLinesOnly);
    EXPECT_EQ(LineNumbers(list), (std::vector<std::uint64_t>{1, 3, 5}));
    EXPECT_EQ(Column(list, Old), (std::vector<wxString>{"a", "b", "c"}));
    EXPECT_EQ(list->GetFocusedItem(), 1) << "line 3 keeps the focus";
    EXPECT_TRUE(frame->RowDetail()->GetValue().StartsWith("Line 3, old:\nb")) << frame->RowDetail()->GetValue();

    list->GoToLine(3);  // SAME: the next changed line
    EXPECT_EQ(list->GetFocusedItem(), 2);
    EXPECT_TRUE(frame->RowDetail()->GetValue().StartsWith("Line 5, old:\nc")) << frame->RowDetail()->GetValue();

    SetSwitch(frame, false);
    EXPECT_FALSE(harness.Config().ChangedLinesOnly);
    EXPECT_EQ(Column(list, Old), (std::vector<wxString>{"a", "KEEP", "b", "SAME", "c"}));
    EXPECT_EQ(list->GetFocusedItem(), 4) << "line 5 keeps the focus";
    EXPECT_EQ(Status(frame), "Changed: 3 of 5 lines");
}

// Each command typed shows its own changed rows; a syntax error or no
// change at all shows what it shows without the switch.
TEST_F(ChangedOnly, TypingUpdatesTheRows)
{
    harness.Config().ChangedLinesOnly = true;
    MyFrame* frame = Open("KEEP\nx-y\n\tZ\n", "[U][T]");
    ExampleList* list = List(frame);
    ASSERT_TRUE(list);
    EXPECT_EQ(LineNumbers(list), (std::vector<std::uint64_t>{2}));
    Type(frame, "[L][T]");
    EXPECT_EQ(LineNumbers(list), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(Status(frame), "Changed lines only: 2 of 3 lines");
    Type(frame, "[");
    EXPECT_EQ(LineNumbers(list), (std::vector<std::uint64_t>{1, 2, 3})) << "every line beside the syntax error";
    EXPECT_EQ(list->GetItemText(0, ExampleList::NewColumn), "Syntax error");
    EXPECT_EQ(Status(frame), "Syntax error at character 2: a command letter expected");
    Type(frame, "[T]");
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(Status(frame), "No line changes.");
    EXPECT_FALSE(frame->RowDetail()->GetValue().StartsWith("Line")) << frame->RowDetail()->GetValue();
}

// A Latin-1 page refusing a command shows every line, with the refusal.
TEST_F(ChangedOnly, ARefusedCommandShowsEveryLine)
{
    harness.Config().ChangedLinesOnly = true;
    MyFrame* frame = Open("Gen\xe8ve\nabc\n", L"[T] \u20ac");
    ExampleList* list = List(frame);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_TRUE(Status(frame).StartsWith("Left as it is")) << Status(frame);
}

// A file far longer than what is indexed at open: the changed rows come as
// the lines are found and counted, each time exactly those counted so far,
// and the status says that they are not all yet.
TEST_F(ChangedOnly, RowsOfALongFileArriveAsTheyAreCounted)
{
    const int kLines = 4000000;
    const int kEvery = 1000;
    std::string text;
    text.reserve(std::size_t(kLines) * 5);
    for (int i = 0; i < kLines; ++i)
        text += i % kEvery == 0 ? "chg\n" : "SAM\n";
    harness.Config().ChangedLinesOnly = true;
    MyFrame* frame = Open(text, "[U][T]");
    text = std::string();
    ExampleList* list = List(frame);
    ASSERT_TRUE(list);

    bool sawPart = false;
    long last = -1;
    const wxString done = "Changed lines only: 4,000 of 4,000,000 lines";
    ASSERT_TRUE(guitest::YieldUntil(
        [&] {
            const long rows = list->GetItemCount();
            EXPECT_GE(rows, last) << "rows are only added";
            last = rows;
            if (rows > 0) {
                EXPECT_EQ(list->GetItemText(rows - 1, Line).Trim(false).BeforeFirst(' '),
                          wxString::Format("%ld", (rows - 1) * kEvery + 1));
                // The counting runs ahead of the lines the rows were last told of.
                EXPECT_EQ(list->GetItemText(rows - 1, New), "CHG");
            }
            const wxString status = Status(frame);
            if (status != done) {
                sawPart = true;
                EXPECT_TRUE(status.StartsWith("Changed lines found so far: " + GroupedNumber(rows) + ", in "))
                    << status;
            }
            return status == done;
        },
        60000))
        << Status(frame);
    EXPECT_TRUE(sawPart) << "four million lines are not counted within a keystroke";
    EXPECT_EQ(list->GetItemCount(), 4000);
    EXPECT_EQ(list->GetItemText(3999, Old), "chg");
}

}  // namespace
