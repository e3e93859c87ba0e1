// All changes: every changed line of every file, streaming in after each
// change of the command, the scan restarted by typing, and a row opening its
// file at its line.

#include <filesystem>

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "processing/all_changes.h"
#include "processing/all_changes_list.h"
#include "processing/example_list.h"
#include "processing/selection_view.h"
#include "support/gui_test.h"

namespace {

// Fixture whose two helpers wait for a scan to finish and read its rows; results arrive through
// the event loop, so a test has to wait before it reads.
class AllChangesTest : public ::testing::Test {
protected:
    // Both conditions are needed. A scan that stopped short is no longer scanning either, and only
    // the count of files done tells it from a complete one.
    static bool ScanOver(MyFrame& frame)
    {
        return guitest::YieldUntil([&frame] {
            return !frame.Views().Scanning() && frame.Views().Changes().FilesDone() == frame.Files().size();
        });
    }

    // Asks the list for each row as the user would see it, headings included, so order and wording
    // are checked together.
    static std::vector<wxString> RowTexts(MyFrame& frame)
    {
        std::vector<wxString> rows;
        for (std::size_t row = 0; row < frame.Views().Changes().RowCount(); ++row)
            rows.push_back(frame.ChangesList()->RowText(row));
        return rows;
    }

    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

TEST_F(AllChangesTest, ListsEveryChangedLineWithCountsAndATotal)
{
    // The files cover several changed lines, a single one, CR LF endings, which must not appear in
    // the row texts, and no content at all. The empty d.txt gets no heading but still counts among
    // the four files: 3 + 1 + 2 lines change in 3 of them.
    const wxString a = dir.Write("a.txt", "name=alpha\nplain\nname=beta\n");
    const wxString b = dir.Write("b.txt", "plain\n");
    const wxString c = dir.Write("c.txt", "x\r\nname=gamma\r\n");
    const wxString d = dir.Write("d.txt", "");
    MyFrame* frame = harness.Open(guitest::StringArray({a, b, c, d}), "[B;=]: [U][A;=]");
    ASSERT_TRUE(ScanOver(*frame));
    EXPECT_EQ(RowTexts(*frame),
              (std::vector<wxString>{a + " (3 lines)", "1: name=alpha -> name: ALPHA", "2: plain -> plain: plain",
                                     "3: name=beta -> name: BETA", b + " (1 line)", "1: plain -> plain: plain",
                                     c + " (2 lines)", "1: x -> x: x", "2: name=gamma -> name: GAMMA"}));
    EXPECT_EQ(frame->Views().TotalText(), "6 lines change in 3 of 4 files.");
}

// A line longer than the preview rewrites is not held to be compared: its
// file is named as too long, and the other files are counted as ever.
TEST_F(AllChangesTest, AFileWithAHugeLineIsNamedNotHeld)
{
    const wxString a = dir.Write("a.txt", "one\n");
    const wxString huge = dir.Write("huge.txt", "first\n");
    // Growing the file fills it with zero bytes. After the six bytes of "first\n" the remaining
    // 1,073,741,818 form one line without an end. The cast makes the shift happen in a wide type.
    std::filesystem::resize_file(huge.utf8_string(), std::uintmax_t(1) << 30);
    MyFrame* frame = harness.Open(guitest::StringArray({a, huge}), "<[T]>");
    ASSERT_TRUE(ScanOver(*frame));
    // The short first line of huge.txt would change too, but it is not counted, because the file
    // as a whole is given up.
    EXPECT_EQ(frame->Views().TotalText(), "1 line changes in 1 of 2 files. 1 file has a line too long to preview.");
    // Index 1 is the file's place in the selection.
    EXPECT_EQ(frame->Views().Changes().StateOf(1), AllChanges::FileState::TooLong);
}

// Each change of the command starts the scan again from nothing; rows of
// the old command never mix with the new ones.
TEST_F(AllChangesTest, TypingRestartsTheScan)
{
    wxArrayString paths;
    // Forty files of 300 lines give the scan enough work that a restart comes while results are
    // still outstanding.
    for (int file = 0; file < 40; ++file) {
        std::string lines;
        for (int line = 0; line < 300; ++line)
            lines += "key" + std::to_string(line) + "=value\n";
        paths.Add(dir.Write(wxString::Format("f%02d.txt", file), lines));
    }
    MyFrame* frame = harness.Open(paths, "[T]");
    ASSERT_TRUE(ScanOver(*frame));
    // The command [T] gives back each line as it was, so a finished scan has no rows, not even
    // headings.
    EXPECT_EQ(frame->Views().Changes().RowCount(), 0u);
    EXPECT_EQ(frame->Views().TotalText(), "0 lines change in 0 of 40 files.");

    // No events are handled between setting the command and the checks, so the old results must
    // already be gone when SetValue returns. The second command is typed without waiting for the
    // scan of the first.
    for (const char* typed : {"[U][T]", "[U][T]x"}) {
        frame->CommandLine()->SetValue(typed);
        EXPECT_EQ(frame->Views().Changes().FilesDone(), 0u) << "the scan starts anew";
        EXPECT_TRUE(frame->Views().TotalText().StartsWith("Looking through 0 of 40 files")) << frame->Views().TotalText();
    }
    ASSERT_TRUE(ScanOver(*frame));
    const AllChanges& changes = frame->Views().Changes();
    EXPECT_EQ(changes.TotalLines(), 40u * 300u);
    // Each file adds a heading to its 300 lines, which makes 301 rows.
    EXPECT_EQ(changes.RowCount(), 40u * 301u);
    EXPECT_EQ(frame->ChangesList()->GetItemCount(), changes.RowCount());
    // Row 0 is the heading of the first file. The typed x is upper-cased as well, hence VALUEX.
    EXPECT_EQ(frame->ChangesList()->RowText(1), "1: key0=value -> KEY0=VALUEX");
    EXPECT_EQ(frame->Views().TotalText(), "12,000 lines change in 40 of 40 files.");

    // A command that cannot be parsed empties the list at once instead of leaving rows of the
    // previous command.
    frame->CommandLine()->SetValue("[U][T");
    EXPECT_EQ(frame->Views().Changes().RowCount(), 0u);
    EXPECT_TRUE(frame->Views().TotalText().Contains("syntax error")) << frame->Views().TotalText();
}

TEST_F(AllChangesTest, ARowOpensItsFileAtItsLine)
{
    std::string lines;
    // Every line but the one at index 420 is in capitals already, so [U][T] changes just that line
    // and the file has a heading and one row.
    for (int line = 0; line < 500; ++line)
        lines += (line == 420 ? "deep" : "PLAIN") + std::string("\n");
    const wxString a = dir.Write("a.txt", "first\n");
    const wxString b = dir.Write("b.txt", lines);
    MyFrame* frame = harness.Open(guitest::StringArray({a, b}), "[U][T]");
    ASSERT_TRUE(ScanOver(*frame));
    // Rows 0 and 1 are the heading and the line of a.txt, row 2 is the heading of b.txt. Row texts
    // count lines from 1, so index 420 reads 421.
    ASSERT_EQ(frame->ChangesList()->RowText(3), "421: deep -> DEEP");

    // Stands in for a click: the event carries the row as its integer and is handled before
    // ProcessEvent returns.
    wxCommandEvent chosen(wxEVT_LISTBOX, frame->ChangesList()->GetId());
    chosen.SetInt(3);
    chosen.SetEventObject(frame->ChangesList());
    frame->ChangesList()->GetEventHandler()->ProcessEvent(chosen);

    EXPECT_EQ(frame->GetTitle().BeforeFirst(' '), "b.txt");
    ExampleList* list = dynamic_cast<ExampleList*>(frame->CurrentList());
    ASSERT_TRUE(list);
    // The row gets its focus only after further events have run, so the test waits for it.
    ASSERT_TRUE(guitest::YieldUntil([list] { return list->GetFocusedItem() >= 0; }));
    // LineOfRow counts from 0, unlike the row text and the detail below, which say 421.
    EXPECT_EQ(list->ShownLines().LineOfRow(static_cast<std::uint64_t>(list->GetFocusedItem())), 420u);
    EXPECT_TRUE(list->IsSelected(list->GetFocusedItem()));
    EXPECT_TRUE(frame->RowDetail()->GetValue().StartsWith("Line 421, old:")) << frame->RowDetail()->GetValue();

    // A heading opens its file at its first changed line.
    chosen.SetInt(0);
    frame->ChangesList()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(frame->GetTitle().BeforeFirst(' '), "a.txt");
}

}  // namespace
