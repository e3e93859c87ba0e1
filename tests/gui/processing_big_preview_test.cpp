// The example window on files far larger than its list: lines found in the
// background, a sparse file above 4 GiB, and more lines than the list holds.

#include <unistd.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include "files/sparse_file.h"
#include "files/written_meanwhile.h"
#include "frame/my_frame.h"
#include "processing/example_list.h"
#include "processing/preview_wording.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

namespace {

const long Line = ExampleList::LineColumn;
const long Old = ExampleList::OldColumn;
const long New = ExampleList::NewColumn;

class BigPreview : public ::testing::Test {
protected:
    MyFrame* Open(const wxString& path, const wxString& command)
    {
        return harness.Open(guitest::StringArray({path}), command);
    }
    static ExampleList* List(MyFrame* frame) { return dynamic_cast<ExampleList*>(frame->CurrentList()); }
    static wxString Status(MyFrame* frame) { return frame->GetStatusBar()->GetStatusText(); }
    // Waits until every line is found and the list has taken them in.
    static bool AllLinesShown(ExampleList* list)
    {
        return guitest::YieldUntil(
            [&] { return list->Lines().CountKnown() && list->ShownLines().LineCount() == list->Lines().Count(); },
            60000);
    }
    // The window that paints the rows and takes their keys, below the headings.
    static wxWindow* Rows(ExampleList* list)
    {
        for (wxWindow* child : list->GetChildren())
            if (child->GetPosition().y > 0)
                return child;
        return nullptr;
    }
    // As the toolkit does: a key down, and unless that was handled, a character.
    static void PressKey(ExampleList* list, int key)
    {
        wxWindow* rows = Rows(list);
        ASSERT_TRUE(rows);
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = key;
        press.SetEventObject(rows);
        if (!rows->GetEventHandler()->ProcessEvent(press)) {
            wxKeyEvent character(wxEVT_CHAR);
            character.m_keyCode = key;
            character.SetEventObject(rows);
            rows->GetEventHandler()->ProcessEvent(character);
        }
        guitest::ProcessPending();
    }
    static std::uint64_t LineNumberOf(ExampleList* list, long row)
    {
        unsigned long long number = 0;
        list->GetItemText(row, Line).Trim(false).BeforeFirst(' ').ToULongLong(&number);
        return number;
    }

    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

// Lines past 4 GiB, behind a hole that reads as one line of NUL bytes, far
// too long to rewrite in a preview.
TEST_F(BigPreview, SparseFileAboveFourGibibytesShowsItsLastLines)
{
    const std::uint64_t kFar = (std::uint64_t(5) << 30);
    const wxString path = dir.PathOf("sparse.txt");
    std::string head;
    for (int i = 1; i <= 100; ++i)
        head += "line " + std::to_string(i) + "\n";
    const SparseFile made = WriteSparseFile(std::string(path.utf8_str()), head, kFar, "\nnear the end\nlast line\n");
    ASSERT_NE(made, SparseFile::Failed);
    if (made == SparseFile::HolesFilled)
        GTEST_SKIP() << "this file system does not keep holes";
    MyFrame* frame = Open(path, "[U][T]");
    ExampleList* list = List(frame);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetItemText(0, Old), "line 1");
    EXPECT_EQ(list->GetItemText(0, New), "LINE 1");
    ASSERT_TRUE(AllLinesShown(list));
    ASSERT_EQ(list->GetItemCount(), 103);
    EXPECT_TRUE(list->GetItemText(100, New).StartsWith("(" + GroupedNumber(kFar - head.size()) + " bytes: too long"))
        << list->GetItemText(100, New);
    EXPECT_TRUE(guitest::YieldUntil([&] { return list->Lines().CountKnown() && !list->GetItemText(0, Line).empty() &&
                                                 Status(frame) == "Changed: 102 of 103 lines; 1 line too long to preview"; }))
        << Status(frame);

    list->Focus(5);  // as a click on a row does; keys move from there
    PressKey(list, WXK_END);
    EXPECT_EQ(list->GetFocusedItem(), 102);
    EXPECT_EQ(list->GetItemText(102, Old), "last line");
    EXPECT_EQ(list->GetItemText(102, New), "LAST LINE");
    EXPECT_EQ(list->GetItemText(101, New), "NEAR THE END");
}

// More lines than the list can hold: its rows show a window of lines that
// Home, End, going to a line and scrolling past an end move along the file.
TEST_F(BigPreview, MoreLinesThanTheListHoldsAreAllReached)
{
    const std::uint64_t kLimit = ExampleList::kRowLimit;
    const std::uint64_t kMarker = kLimit + 123;  // 0-based
    const std::uint64_t kLines = kLimit + 5000000 + 2;
    std::string text(kMarker, '\n');
    text += "marker\n";
    text.append(kLines - kMarker - 2, '\n');
    text += "end\n";
    const wxString path = dir.Write("many.txt", text);
    text = std::string();

    MyFrame* frame = Open(path, "[T]!");
    ExampleList* list = List(frame);
    ASSERT_TRUE(list);
    ASSERT_TRUE(AllLinesShown(list));
    EXPECT_EQ(static_cast<std::uint64_t>(list->GetItemCount()), kLimit);
    EXPECT_EQ(list->Lines().Count(), kLines);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), L"Lines 1\u201340,000,000 shown");

    PressKey(list, WXK_END);
    const long last = list->GetItemCount() - 1;
    EXPECT_EQ(list->GetFocusedItem(), last);
    EXPECT_EQ(list->GetItemText(last, Old), "end");
    EXPECT_EQ(list->GetItemText(last, New), "end!");
    EXPECT_EQ(LineNumberOf(list, last), kLines);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), L"Lines 5,000,003\u201345,000,002 shown");

    PressKey(list, WXK_HOME);
    EXPECT_EQ(list->GetFocusedItem(), 0);
    EXPECT_EQ(LineNumberOf(list, 0), 1u);

    list->GoToLine(kMarker);
    const long marker = list->GetFocusedItem();
    EXPECT_EQ(list->GetItemText(marker, Old), "marker");
    EXPECT_EQ(LineNumberOf(list, marker), kMarker + 1);

    // Scrolled to the last row, the rows move on and the line at the top stays.
    list->GoToLine(0);
    guitest::ProcessPending();
    list->EnsureVisible(list->GetItemCount() - 1);
    const std::uint64_t topLine = list->ShownLines().LineOfRow(static_cast<std::uint64_t>(list->GetTopItem()));
    guitest::ProcessPending();
    EXPECT_GT(list->ShownLines().First(), 0u);
    EXPECT_EQ(list->ShownLines().LineOfRow(static_cast<std::uint64_t>(list->GetTopItem())), topLine);
    EXPECT_EQ(LineNumberOf(list, list->GetTopItem()), topLine + 1);
}

// A byte that is not UTF-8 far down the file, found after the first rows
// were shown: the file is shown as Latin-1 from then on, as processing takes it.
TEST_F(BigPreview, LatinOneFoundFarDownShowsTheFileAsLatinOne)
{
    std::string text;
    while (text.size() < (std::size_t(3) << 20))
        text += "gen\xc3\xa8ve\n";
    text += "Gen\xe8ve\n";
    const wxString path = dir.Write("mixed.txt", text);
    MyFrame* frame = Open(path, L"[T] \u00e9");
    ExampleList* list = List(frame);
    ASSERT_TRUE(list);
    ASSERT_TRUE(AllLinesShown(list));
    EXPECT_TRUE(guitest::YieldUntil([&] { return list->GetItemText(0, Old) == L"gen\u00c3\u00a8ve"; }))
        << list->GetItemText(0, Old);
    EXPECT_EQ(list->GetItemText(0, New), L"gen\u00c3\u00a8ve \u00e9");
    const long last = list->GetItemCount() - 1;
    EXPECT_EQ(list->GetItemText(last, Old), L"Gen\u00e8ve");
}

// Another program cuts the file shorter while it is shown: the rows that
// were past the new end would read as NUL bytes, so it is read again.
TEST_F(BigPreview, AFileCutShorterIsReadAgain)
{
    std::string text;
    for (int i = 1; i <= 3000; ++i)
        text += "line " + std::to_string(i) + "\n";
    const wxString path = dir.Write("shrinking.txt", text);
    MyFrame* frame = Open(path, "[U][T]");
    ExampleList* list = List(frame);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetItemCount(), 3000);
    list->GoToLine(2999);
    EXPECT_EQ(list->GetItemText(2999, Old), "line 3000");

    ASSERT_EQ(truncate(path.utf8_str(), 14), 0);  // "line 1\nline 2\n"
    ASSERT_TRUE(guitest::YieldUntil([&] { return List(frame) && List(frame)->GetItemCount() == 2; }, 10000))
        << List(frame)->GetItemCount();
    EXPECT_EQ(List(frame)->GetItemText(1, New), "LINE 2");
}

// Another program writes the file over while it is shown, in place with its
// size kept (an editor) or cut and grown again (log rotation): the rows
// show what it holds now, never what the old lines' places hold.
TEST_F(BigPreview, AFileWrittenOverIsReadAgain)
{
    std::string text;
    for (int i = 1; i <= 3000; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string written = std::string(text.size() - 8, 'w') + "\nlast 2\n";
    for (const bool cutFirst : {false, true}) {
        const wxString path = dir.Write(cutFirst ? "rotated.txt" : "edited.txt", text);
        MyFrame* frame = Open(path, "[U][T]");
        ExampleList* list = List(frame);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->GetItemCount(), 3000);
        list->GoToLine(2999);
        EXPECT_EQ(list->GetItemText(2999, Old), "line 3000");

        WriteOver(std::string(path.utf8_str()), written, cutFirst);
        ASSERT_TRUE(guitest::YieldUntil([&] { return List(frame) && List(frame)->GetItemCount() == 2; }, 10000))
            << cutFirst << ": " << List(frame)->GetItemCount();
        EXPECT_TRUE(List(frame)->GetItemText(0, Old).StartsWith("wwww")) << cutFirst;
        EXPECT_EQ(List(frame)->GetItemText(1, Old), "last 2") << cutFirst;
        EXPECT_EQ(List(frame)->GetItemText(1, New), "LAST 2") << cutFirst;
        ASSERT_TRUE(harness.Close());
    }
}

}  // namespace
