// How the rows of the example window read: line numbers, marks, visible
// control characters, tabs, long lines; the status line, the title and tabs.

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "processing_journal.h"
#include "processing/example_list.h"
#include "processing/file_names_shown.h"
#include "processing/line_detail_view.h"
#include "processing/preview_wording.h"
#include "processing/row_text.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

using processingtest::Column;

namespace {

// Checks the texts a user reads around the preview, first at the plain functions that build them
// and then in an open window. The function tests feed lines, paths or counts from tables and
// compare the results. The ExampleRows tests write files, open a frame on them and read back list
// cells, status bar, title, tabs, tooltips and the detail box. What the window does later is
// awaited by polling, while the effect of a changed command is read straight after the change.
const long Line = ExampleList::LineColumn;
const long Old = ExampleList::OldColumn;
const long New = ExampleList::NewColumn;

// The length is passed because a string built from the pointer alone would end at the first NUL,
// and these lines have NULs inside. It counts bytes, so é in UTF-8 adds two.
std::string Bytes(const char* text, size_t length)
{
    return std::string(text, length);
}

TEST(RowText, ShowsEveryCharacterAndTabsToTheirStops)
{
    // Tab stops lie 8 characters apart: "ab" is followed by 6 spaces, and "abcdefgh", already at a
    // stop, by 8 more. Characters count, not bytes: "café" is 5 bytes but 4 characters, so 4
    // spaces follow. The controls are named once each, in the order they first appear, which is
    // why the second ESC adds nothing.
    const struct {
        std::string bytes;
        wxString shown;
        wxString controls;
    } rows[] = {
        {Bytes("abc\0def", 7), L"abc\u2039NUL\u203adef", "NUL"},
        {Bytes("caf\xc3\xa9\0\xc3\xa9", 8), L"caf\u00e9\u2039NUL\u203a\u00e9", "NUL"},
        {Bytes("caf\xe9\0", 5), L"caf\u00e9\u2039NUL\u203a", "NUL"},
        {"\x01\x1b[1m\x7f\x1b", L"\u2039SOH\u203a\u2039ESC\u203a[1m\u2039DEL\u203a\u2039ESC\u203a", "SOH, ESC, DEL"},
        {"\r\x1f", L"\u2039CR\u203a\u2039US\u203a", "CR, US"},
        {"\tx", "        x", ""},
        {"ab\tc", "ab      c", ""},
        {"abcdefgh\ti", "abcdefgh        i", ""},
        {"  two  spaces  ", "  two  spaces  ", ""},
        {"caf\xc3\xa9\tx", wxString::FromUTF8("caf\xc3\xa9    x"), ""},
        {"caf\xe9 \x85", L"caf\u00e9 \u2039U+0085\u203a", "U+0085"},  // Latin-1: a C1 control
        {"", "", ""},
    };
    for (const auto& row : rows) {
        const RowText text = ShownLine(row.bytes);
        EXPECT_EQ(text.shown, row.shown) << row.bytes;
        EXPECT_EQ(text.controls, row.controls) << row.bytes;
        EXPECT_FALSE(text.cut) << row.bytes;
    }
}

// Only a line's beginning is converted and shown; its length is counted in
// characters of the whole line.
TEST(RowText, LongLinesAreCutWithTheirLengthKept)
{
    std::string accented;
    for (int i = 0; i < 100000; ++i)
        accented += "\xc3\xa9";  // é, two bytes
    // The leading "a" moves each two-byte é to an odd offset, so a cut at an even number of bytes
    // falls inside a character. Its length is 1 + 100,000 characters, although the line has
    // 200,001 bytes.
    const struct {
        const char* name;
        std::string bytes;
        size_t length;
        wxString first;
    } rows[] = {
        {"ascii", std::string(200000, 'x'), 200000, "x"},
        {"one over", std::string(kRowCharacters + 1, 'y'), kRowCharacters + 1, "y"},
        {"utf-8", accented, 100000, wxString::FromUTF8("\xc3\xa9")},
        {"utf-8 cut inside a character", "a" + accented, 100001, "a"},
        {"latin-1", std::string(50000, '\xe9'), 50000, L"\u00e9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RowText text = ShownLine(row.bytes);
        EXPECT_TRUE(text.cut);
        EXPECT_EQ(text.length, row.length);
        // The one extra character is the ellipsis that stands for the rest of the line.
        ASSERT_EQ(text.shown.length(), kRowCharacters + 1);
        EXPECT_EQ(text.shown.Last(), wxUniChar(0x2026));
        EXPECT_EQ(text.shown.substr(0, 1), row.first);
        // U+FFFD would show that half a character had been converted at the cut.
        EXPECT_EQ(text.shown.Find(wxUniChar(0xfffd)), wxNOT_FOUND);
    }
    // The limit itself still fits: a line of exactly kRowCharacters gets no ellipsis, one more
    // character does.
    const RowText exact = ShownLine(std::string(kRowCharacters, 'z'));
    EXPECT_FALSE(exact.cut);
    EXPECT_EQ(exact.shown, wxString('z', kRowCharacters));
}

TEST(FileNamesShown, TitleAndTabLabels)
{
    EXPECT_EQ(WindowTitle("/home/ann/notes.txt"), "notes.txt - /home/ann - Linewright");
    EXPECT_EQ(WindowTitle(""), "Linewright");
    // A label gets its folder only when another file has the same name, so "other" stays bare. The
    // folder's last part is enough if it tells the files apart; "/p/a" and "/q/a" both end in "a",
    // so those two show the whole folder, while "/r" is still shortened to "r".
    const struct {
        std::vector<wxString> paths;
        std::vector<wxString> labels;
    } rows[] = {
        {{"/a/x.txt", "/b/y.txt"}, {"x.txt", "y.txt"}},
        {{"/a/notes.txt", "/b/notes.txt", "/b/other"}, {"notes.txt (a)", "notes.txt (b)", "other"}},
        {{"/p/a/n", "/q/a/n", "/r/n"}, {"n (/p/a)", "n (/q/a)", "n (r)"}},
    };
    for (const auto& row : rows) {
        wxArrayString paths;
        for (const wxString& path : row.paths)
            paths.Add(path);
        const wxArrayString labels = TabLabels(paths);
        EXPECT_EQ(std::vector<wxString>(labels.begin(), labels.end()), row.labels);
    }
}

TEST(PreviewWording, NumbersStatusAndTooltips)
{
    const std::pair<size_t, const char*> numbers[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}};
    for (const auto& number : numbers)
        EXPECT_EQ(GroupedNumber(number.first), number.second);

    // The numbers are the lines known, the lines counted so far, the changed ones and, where
    // given, those too long to preview. With 64,000 of 2,000,000 counted the text says "so far";
    // once both agree it is final. The eighth value is false while lines are still being found.
    // "line" or "lines" follows the total, so 0 takes the plural. A changed command hides the
    // counts, which belong to the old one.
    const struct {
        PreviewState state;
        wxString text;
    } rows[] = {
        {{true, false, false, 0, 0, 0}, "No lines shown"},
        {{false, true, true, 5, 5, 2}, "The command has changed: press Enter to apply it"},
        {{false, false, false, 5, 0, 0}, ""},
        {{false, false, true, 1, 1, 1}, "Changed: 1 of 1 line"},
        {{false, false, true, 0, 0, 0}, "Changed: 0 of 0 lines"},
        {{false, false, true, 2000000, 64000, 12}, "Changed: 12 so far, in 64,000 of 2,000,000 lines..."},
        {{false, false, true, 7, 7, 2, 1}, "Changed: 2 of 7 lines; 1 line too long to preview"},
        {{false, false, false, 5000, 0, 0, 0, false}, "Lines found so far: 5,000..."},
        {{false, false, true, 5000, 64, 3, 0, false}, "Changed: 3 so far, in 64 of 5,000 lines found..."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PreviewStatusText(row.state), row.text);

    // The list holds 40 lines starting at offset 50, and people count from 1: 50 + 1 = 51 up to 50
    // + 40 = 90. The status still speaks of the whole file.
    const PreviewState windowed{false, false, true, 90, 90, 1, 0, true, 50, 40, 40};
    EXPECT_EQ(PreviewStatusText(windowed), "Changed: 1 of 90 lines");
    EXPECT_EQ(ShownLinesText(windowed), L"Lines 51\u201390 shown");
    // From offset 0 with 40 of 40 lines held nothing is left out, so no range is named.
    const PreviewState allShown{false, false, true, 40, 40, 1, 0, true, 0, 40, 40};
    EXPECT_EQ(ShownLinesText(allShown), "");

    // Showing changed lines only.
    const struct {
        // Here the list holds changed lines, so its size may differ from the number found: in the
        // sixth row 50,000,000 lines change but 40,000,000 are held, and the text says so.
        PreviewState state;
        wxString text;
    } changedOnly[] = {
        {{false, false, true, 3, 3, 1, 0, true, 0, 1, 0, true}, "Changed lines only: 1 of 3 lines"},
        {{false, false, true, 3, 3, 0, 0, true, 0, 0, 0, true}, "No line changes."},
        {{false, false, true, 3, 3, 0, 1, true, 0, 0, 0, true}, "No line changes; 1 line too long to preview."},
        {{false, false, true, 2000000, 64000, 12, 0, true, 0, 12, 0, true},
         "Changed lines found so far: 12, in 64,000 of 2,000,000 lines..."},
        {{false, false, true, 5000, 64, 0, 0, false, 0, 0, 0, true},
         "Changed lines found so far: 0, in 64 of 5,000 lines found..."},
        {{false, false, true, 90000000, 90000000, 50000000, 0, true, 0, 40000000, 0, true, true},
         "Changed lines only: 50,000,000 of 90,000,000 lines; the first 40,000,000 shown"},
        {{false, false, false, 3, 0, 0, 0, true, 0, 3, 0, true}, ""},
    };
    for (const auto& row : changedOnly) {
        EXPECT_EQ(PreviewStatusText(row.state), row.text);
        // No range is named in this mode, even where the list holds 1 of 3 lines.
        EXPECT_EQ(ShownLinesText(row.state), "");
    }

    // A line that is neither cut nor has control characters gets no tooltip, whatever lengths are
    // passed. If both apply, the length comes first and the controls follow on a line of their
    // own.
    EXPECT_EQ(CellToolTipText(false, 5, 1000, ""), "");
    EXPECT_EQ(CellToolTipText(true, 5000, 1000, "NUL"),
              "This line has 5,000 characters; the first 1,000 are shown.\nControl characters: NUL.");
}

class ExampleRows : public ::testing::Test {
protected:
    // Each file is called file.txt in a folder of its own, f0, f1 and so on, so tabs can be told
    // apart only by the folder.
    MyFrame* Open(const std::vector<std::string>& contents, const wxString& command)
    {
        wxArrayString paths;
        for (size_t i = 0; i < contents.size(); ++i)
            paths.Add(dir.Write(wxString::Format("f%zu/file.txt", i), contents[i]));
        return harness.Open(paths, command);
    }
    ExampleList* List(MyFrame* frame) { return dynamic_cast<ExampleList*>(frame->CurrentList()); }
    wxString Status(MyFrame* frame) { return frame->GetStatusBar()->GetStatusText(); }
    // SetValue sends a text event, as typing does, and the frame's handler has run when it
    // returns. The tests can therefore read the list straight away.
    void Type(MyFrame* frame, const wxString& command) { frame->CommandLine()->SetValue(command); }
    // Which rows are painted in the colour of a changed row.
    std::vector<bool> RowsChanging(ExampleList* list)
    {
        std::vector<bool> changing;
        for (long row = 0; row < list->GetItemCount(); ++row)
            changing.push_back(list->RowAttr(row) != nullptr);
        return changing;
    }

    // Declared before the harness and so destroyed after it: the frame is gone before the folder
    // its files lie in.
    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

TEST_F(ExampleRows, RowsAreNumberedAndChangedOnesMarked)
{
    // The third line has nothing to upper-case. Its tab is shown as 8 spaces, but that is only
    // display and does not count as a change.
    MyFrame* frame = Open({"KEEP\nx-y\n\tZ\n"}, "[U][T]");
    ExampleList* list = List(frame);
    EXPECT_EQ(Column(list, Line), (std::vector<wxString>{"1  ", L"2 \u25cf", "3  "}));
    EXPECT_EQ(Column(list, New), (std::vector<wxString>{"KEEP", "X-Y", "        Z"}));
    EXPECT_EQ(Status(frame), "Changed: 1 of 3 lines");
    EXPECT_EQ(RowsChanging(list), (std::vector<bool>{false, true, false}));

    // Lower case turns the marks round: KEEP and Z change now, x-y does not. Marks of the earlier
    // command must not linger.
    Type(frame, "[L][T]");
    EXPECT_EQ(Column(list, Line), (std::vector<wxString>{L"1 \u25cf", "2  ", L"3 \u25cf"}));
    EXPECT_EQ(Status(frame), "Changed: 2 of 3 lines");
    EXPECT_EQ(RowsChanging(list), (std::vector<bool>{true, false, true}));

    // An unfinished command clears marks and colours, since there is no result to compare with.
    // The error lies at character 2, just past the end of the one-character command.
    Type(frame, "[");
    EXPECT_EQ(Column(list, Line), (std::vector<wxString>{"1  ", "2  ", "3  "}));
    EXPECT_EQ(RowsChanging(list), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Status(frame), "Syntax error at character 2: a command letter expected");
}

TEST_F(ExampleRows, NumbersAreAlignedToTheWidestAndStatusCountsSingular)
{
    // Only the eleventh line has an x; [A;x] leaves the others as they are. Twelve lines need two
    // digits, so 1 is padded to the width of 11, and an unmarked row keeps blanks in place of the
    // mark.
    std::string lines;
    for (int i = 0; i < 12; ++i)
        lines += i == 10 ? "x\n" : "a\n";
    MyFrame* frame = Open({lines}, "[A;x]");
    ExampleList* list = List(frame);
    EXPECT_EQ(list->GetItemText(0, Line), " 1  ");
    EXPECT_EQ(list->GetItemText(10, Line), L"11 \u25cf");
    EXPECT_EQ(Status(frame), "Changed: 1 of 12 lines");
}

// Many rows are counted in idle time; the status says how far it got.
TEST_F(ExampleRows, ChangesOfALongFileAreCountedInIdleTime)
{
    // Every fourth line is in lower case: 400,000 / 4 = 100,000 changes. SAME is in upper case
    // already.
    std::string lines;
    for (int i = 0; i < 400000; ++i)
        lines += i % 4 == 0 ? "change me\n" : "SAME\n";
    MyFrame* frame = Open({lines}, "[U][T]");
    EXPECT_TRUE(guitest::YieldUntil([&] { return Status(frame) == "Changed: 100,000 of 400,000 lines"; }, 30000))
        << Status(frame);
}

TEST_F(ExampleRows, ALongLineIsCutAndItsLengthIsInTheTooltip)
{
    // The command adds one character to each line, so the new text of the first has 200,001
    // characters where the old has 200,000; each column's tooltip must count its own text.
    MyFrame* frame = Open({std::string(200000, 'x') + "\nshort\n" + Bytes("a\0\x1b\0\n", 5)}, "[T]!");
    ExampleList* list = List(frame);
    const wxString shown = list->GetItemText(0, Old);
    EXPECT_EQ(shown.length(), kRowCharacters + 1);
    EXPECT_EQ(shown.Last(), wxUniChar(0x2026));
    EXPECT_EQ(list->CellToolTip(0, Old), "This line has 200,000 characters; the first 1,000 are shown.");
    EXPECT_EQ(list->CellToolTip(0, New), "This line has 200,001 characters; the first 1,000 are shown.");
    EXPECT_EQ(list->CellToolTip(1, Old), "");
    EXPECT_EQ(list->CellToolTip(2, New), "Control characters: NUL, ESC.");
    EXPECT_EQ(list->CellToolTip(0, Line), "");

    // The pointer over the long cell shows it.
    guitest::ProcessPending();
    wxRect cell;
    ASSERT_TRUE(list->GetSubItemRect(0, Old, cell));
    wxWindow* rows = nullptr;
    // The list is made of child windows. The headings sit at the top, so the child placed lower
    // down is the one with the rows, and it is the one that gets the pointer's events.
    for (wxWindow* child : list->GetChildren())
        if (child->GetPosition().y > 0)
            rows = child;
    ASSERT_TRUE(rows);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(rows);
    // The cell's place is given in the list; the rows window lies below the headings.
    motion.SetPosition(wxPoint(cell.x + 10, cell.y + cell.height / 2 - rows->GetPosition().y));
    // The event goes straight to the handler, so the test does not depend on where the real
    // pointer is.
    rows->GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(rows->GetToolTipText(), "This line has 200,000 characters; the first 1,000 are shown.");
}

TEST_F(ExampleRows, TitleAndTabsNameTheWholePath)
{
    MyFrame* frame = Open({"a\n", "b\n"}, "[T]");
    wxNotebook* tabs = frame->FileNotebook();
    EXPECT_EQ(tabs->GetPageText(0), "file.txt (f0)");
    EXPECT_EQ(tabs->GetPageText(1), "file.txt (f1)");
    // Either page may be the one opened first, so the test asks and then goes to the other, 1 -
    // current. The title has to follow that switch.
    const int current = tabs->GetSelection();
    EXPECT_EQ(frame->GetTitle(), "file.txt - " + dir.PathOf(wxString::Format("f%d", current)) + " - Linewright");
    tabs->SetSelection(1 - current);
    ASSERT_TRUE(guitest::YieldUntil([&] { return Column(frame->CurrentList(), Old) == std::vector<wxString>{current ? "a" : "b"}; }));
    EXPECT_EQ(frame->GetTitle(), "file.txt - " + dir.PathOf(wxString::Format("f%d", 1 - current)) + " - Linewright");

    // The pointer over a tab shows that file's path.
    guitest::ProcessPending();
    int tabOne = wxNOT_FOUND;
    wxPoint where;
    // Where a tab lies depends on theme and font, so the strip is searched in steps of 4 pixels
    // until a point hits the second tab. Both loops stop at the first hit.
    for (int x = 0; x < tabs->GetSize().GetWidth() && tabOne == wxNOT_FOUND; x += 4) {
        for (int y = 0; y < 60 && tabOne == wxNOT_FOUND; y += 4) {
            if (tabs->HitTest(wxPoint(x, y)) == 1) {
                tabOne = 1;
                where = wxPoint(x, y);
            }
        }
    }
    ASSERT_EQ(tabOne, 1) << "no tab found";
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(tabs);
    motion.SetPosition(where);
    tabs->GetEventHandler()->ProcessEvent(motion);
    // The second tab's own path is expected, whichever page is selected.
    EXPECT_EQ(tabs->GetToolTipText(), frame->Files()[1]);
}

TEST_F(ExampleRows, WaitingForEnterShowsTheCommandAsNotApplied)
{
    harness.Config().RefreshAutomatically = false;
    MyFrame* frame = Open({"a\n"}, "1[T]");
    ExampleList* list = List(frame);
    // GetColumn fills in only the fields named in the mask, so without wxLIST_MASK_TEXT the
    // heading would not be returned.
    auto heading = [&] {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(New, item);
        return item.GetText();
    };
    EXPECT_EQ(heading(), "New content");
    Type(frame, "2[T]");
    EXPECT_TRUE(list->CommandPending());
    EXPECT_EQ(heading(), "New content (press Enter to apply the changed command)");
    EXPECT_EQ(Status(frame), "The command has changed: press Enter to apply it");
    // Until Enter the cells keep the result of the command applied last, "1[T]"; heading and
    // status say that it is out of date.
    EXPECT_EQ(list->GetItemText(0, New), "1a");
    // Pending means that the text differs from the applied command, not that it was edited: typing
    // the old command again ends the wait without Enter.
    Type(frame, "1[T]");
    EXPECT_FALSE(list->CommandPending()) << "back to what is shown";
    Type(frame, "3[T]");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, frame->CommandLine()->GetId());
    frame->OnCommandLineEnter(enter);
    EXPECT_FALSE(list->CommandPending());
    EXPECT_EQ(heading(), "New content");
    EXPECT_EQ(list->GetItemText(0, New), "3a");
    EXPECT_EQ(Status(frame), "Changed: 1 of 1 line");
}

// A page shown before comes back with what it showed, under each choice of
// what to load.
TEST_F(ExampleRows, APageComesBackAsItWasShown)
{
    // 0 loads the whole file, 2 the first LoadLinesCount lines, and 1 none, where a single row
    // gives the reason instead. The count of 2 is set in each case, yet 0 still shows three lines.
    const struct {
        int whatToLoad;
        std::vector<wxString> first;
    } rows[] = {
        {0, {"a1", "a2", "a3"}},
        {2, {"a1", "a2"}},
        {1, {L"No lines shown: Preferences \u2192 \u201cNo lines (no preview)\u201d"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.whatToLoad);
        guitest::FrameHarness local;
        local.Config().WhatToLoad = row.whatToLoad;
        local.Config().LoadLinesCount = 2;
        local.Config().LastCommand = "[T]";
        MyFrame* frame = local.Open(
            guitest::StringArray({dir.Write("a.txt", "a1\na2\na3\n"), dir.Write("b.txt", "b1\n")}));
        wxNotebook* tabs = frame->FileNotebook();
        tabs->SetSelection(0);
        ASSERT_TRUE(guitest::YieldUntil([&] { return Column(frame->CurrentList(), Old) == row.first; }));
        tabs->SetSelection(1);
        guitest::ProcessPending();
        tabs->SetSelection(0);
        guitest::ProcessPending();
        // The first showing was polled for; on return, handling the pending events must be enough
        // to have the same rows back.
        EXPECT_EQ(Column(frame->CurrentList(), Old), row.first);
    }
}

}  // namespace

namespace {

// The detail's text with each run of one background colour named: "[-...]"
// for removed, "[+...]" for added, "[c...]" for a control cell.
wxString MarkedDetail(wxTextCtrl* box)
{
    wxString marked;
    const wxColour plain = box->GetBackgroundColour();
    // The kind of the run now open, or 0 outside a run. Brackets are written only where the kind
    // changes, so neighbouring characters of one kind share a pair.
    char open = 0;
    for (long at = 0; at < box->GetLastPosition(); ++at) {
        wxTextAttr style;
        box->GetStyle(at, style);
        char kind = 0;
        if (style.HasBackgroundColour() && style.GetBackgroundColour() != plain) {
            const wxColour back = style.GetBackgroundColour();
            // Judged by which of green and red leads by more than 20, so exact shades may differ.
            // Green 230 with red 200 is added, the reverse is removed, and 210 with 200 is too
            // close and counts as a control cell.
            kind = back.Green() > back.Red() + 20 ? '+' : back.Red() > back.Green() + 20 ? '-' : 'c';
        }
        if (kind != open) {
            if (open)
                marked += "]";
            if (kind)
                marked += wxString("[") + kind;
            open = kind;
        }
        marked += box->GetRange(at, at + 1);
    }
    // A run that reaches the end of the text has no later change of kind to close it.
    return marked + (open ? "]" : "");
}

}  // namespace

TEST_F(ExampleRows, TheDetailShowsTheSelectedLineWholeWithItsChangesMarked)
{
    const std::string tail(3000, 'z');
    // The command keeps the key and upper-cases the value. In UTF-8 é and É share their first
    // byte, so a comparison by bytes would split the marked part there. The value has more than
    // 3,000 characters, well past the row's limit.
    MyFrame* frame = Open({"first=1\nkey=v\xc3\xa9lo" + tail + "\nctl\x1b=1\n"}, "[B;=]=[U][A;=]");
    ExampleList* list = List(frame);
    wxTextCtrl* detail = frame->RowDetail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->GetValue(), kNoLineDetailText);

    list->Focus(1);
    list->Select(1);
    guitest::ProcessPending();
    const wxString upperTail(3000, 'Z');
    // Whole, where the row is cut at 1,000 characters; code points, not bytes.
    EXPECT_EQ(MarkedDetail(detail), wxString::FromUTF8("Line 2, old:\nkey=[-v\xc3\xa9lo") + wxString(tail) +
                                         wxString::FromUTF8("]\nnew:\nkey=[+V\xc3\x89LO") + upperTail + "]");

    list->Focus(2);
    list->Select(2);
    guitest::ProcessPending();
    // With nothing changed the line appears once, without old and new. ESC is written out as three
    // characters, which form one control cell.
    EXPECT_EQ(MarkedDetail(detail), "Line 3, unchanged:\nctl[cESC]=1");

    frame->CommandLine()->SetValue("[T]|");
    EXPECT_EQ(MarkedDetail(detail), "Line 3, old:\nctl[cESC]=1\nnew:\nctl[cESC]=1[+|]")
        << "a new command shows at once";
}

TEST_F(ExampleRows, TheStatusBarNamesLineEndsAndEncoding)
{
    // The facts stand in the status bar's last field. Plain ASCII counts as UTF-8, a byte that is
    // not valid UTF-8 makes the file Latin-1, and two kinds of line end in one file read "mixed".
    const struct {
        std::string bytes;
        const char* facts;
    } rows[] = {
        {"a\nb\n", "LF, UTF-8"},
        {"a\r\nb\r\n", "CR LF, UTF-8"},
        {"a\rb\r", "CR, UTF-8"},
        {"a\r\nb\nc\n", "mixed, UTF-8"},
        {"caf\xe9\r\n\r\n", "CR LF, Latin-1"},
    };
    for (const auto& row : rows) {
        guitest::FrameHarness local;
        MyFrame* frame = local.Open(guitest::StringArray({dir.Write("facts.txt", row.bytes)}), "[T]");
        wxStatusBar* bar = frame->GetStatusBar();
        EXPECT_EQ(bar->GetStatusText(bar->GetFieldsCount() - 1), row.facts) << row.bytes;
        // Closed before the next row writes new content to the same path.
        local.Close();
    }
    guitest::FrameHarness bytes;
    // With the bytes preference the field names that in place of an encoding; the line ends are
    // still told.
    bytes.Config().CharacterMode = 1;
    MyFrame* frame = bytes.Open(guitest::StringArray({dir.Write("bytes.txt", "a\nb\n")}), "[T]");
    wxStatusBar* bar = frame->GetStatusBar();
    EXPECT_EQ(bar->GetStatusText(bar->GetFieldsCount() - 1), "LF, bytes");
}
