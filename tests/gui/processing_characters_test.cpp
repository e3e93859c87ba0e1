// Characters in the example window and in processing: a file that is not
// UTF-8 is shown, matched and written in Latin-1; a command it cannot take
// is refused for that file; a syntax error says where.

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "processing/example_list.h"
#include "processing_journal.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

using processingtest::Column;
using processingtest::Journal;
using processingtest::JournalBox;
using processingtest::JournalReport;

namespace {

const std::string kLatin1File = "caf\xe9=1\nna\xefve\n";

wxArrayString Paths(std::initializer_list<wxString> paths)
{
    wxArrayString array;
    for (const wxString& path : paths)
        array.Add(path);
    return array;
}

class CharactersTest : public ::testing::Test {
protected:
    void Type(MyFrame* frame, const wxString& command)
    {
        frame->CommandLine()->SetValue(command);
        guitest::ProcessPending();
    }
    wxString Status(MyFrame* frame) { return frame->GetStatusBar()->GetStatusText(0); }

    guitest::TempDir dir;
    guitest::FrameHarness harness;
};

// The preview shows such a file in Latin-1 and runs the command in Latin-1
// on it, every line as bytes.
TEST_F(CharactersTest, ALatin1FileIsShownAndMatchedInLatin1)
{
    MyFrame* frame = harness.Open(Paths({dir.Write("latin1.txt", kLatin1File)}), wxString::FromUTF8("[B;é]"));
    EXPECT_EQ(Column(frame->CurrentList(), ExampleList::OldColumn), (std::vector<wxString>{wxString::FromUTF8("café=1"),
                                                                      wxString::FromUTF8("naïve")}));
    EXPECT_EQ(Column(frame->CurrentList(), ExampleList::NewColumn), (std::vector<wxString>{"caf", wxString::FromUTF8("naïve")}));
    Type(frame, wxString::FromUTF8("[U][T] é"));
    EXPECT_EQ(Column(frame->CurrentList(), ExampleList::NewColumn), (std::vector<wxString>{wxString::FromUTF8("CAFé=1 é"),
                                                                      wxString::FromUTF8("NAïVE é")}));
}

// A UTF-8 file beside it gets the same command as UTF-8.
TEST_F(CharactersTest, ProcessingWritesEachFileInItsOwnCharacters)
{
    const wxString latin1 = dir.Write("latin1.txt", kLatin1File);
    const wxString utf8 = dir.Write("utf8.txt", "élodie=1\r\n");
    MyFrame* frame = harness.Open(Paths({latin1, utf8}), wxString::FromUTF8("[U][B;=]é"));
    Journal journal;
    wxCommandEvent start;
    wxTEST_DIALOG(frame->OnStartProcessing(start), wxExpectModal<ProcessingDialog>(), JournalBox(journal, frame));
    EXPECT_EQ(guitest::ReadBytes(latin1), "CAF\xe9\xe9\nna\xefve\xe9\n") << "a kept line is not converted";
    EXPECT_EQ(guitest::ReadBytes(utf8), "ÉLODIEÉ\r\n");
}

// A command with a character Latin-1 lacks: refused in the preview of such a
// file and for that file in processing, which leaves it untouched.
TEST_F(CharactersTest, ACharacterLatin1LacksIsRefusedForThatFile)
{
    const wxString latin1 = dir.Write("latin1.txt", kLatin1File);
    const wxString utf8 = dir.Write("utf8.txt", "x\n");
    MyFrame* frame = harness.Open(Paths({latin1, utf8}), wxString::FromUTF8("[T] Ω"));
    const wxString refusal = wxString::FromUTF8(
        "This file is not UTF-8 and is read as Latin-1, which has no \"Ω\" for the command; "
        "the file is left as it is.");
    // In few words in the row and the status bar, which fit a window 800
    // pixels wide, and whole below the list.
    const wxString note = wxString::FromUTF8("Left as it is: Latin-1 has no \"Ω\"");
    EXPECT_EQ(Column(frame->CurrentList(), ExampleList::NewColumn), (std::vector<wxString>{note, ""}));
    EXPECT_EQ(Status(frame), note + " (the file is not UTF-8)");
    EXPECT_EQ(frame->RowDetail()->GetValue(), refusal) << "whole and wrapped below the list";

    Journal journal;
    wxCommandEvent start;
    wxTEST_DIALOG(frame->OnStartProcessing(start), wxExpectModal<ProcessingDialog>(), JournalReport(journal, frame));
    EXPECT_EQ(guitest::ReadBytes(latin1), kLatin1File);
    EXPECT_FALSE(guitest::FileExists(latin1 + ".bak"));
    EXPECT_EQ(guitest::ReadBytes(utf8), "x Ω\n");
    bool told = false;
    for (const wxString& entry : journal.Entries())
        told = told || (entry.StartsWith("details: ") && entry.Contains(refusal) && entry.Contains(latin1));
    EXPECT_TRUE(told) << "the report names the file and the refusal";
}

// The status bar says where and why; Start processing puts the caret there.
TEST_F(CharactersTest, ASyntaxErrorSaysWhereAndTheCaretGoesThere)
{
    MyFrame* frame = harness.Open(Paths({dir.Write("a.txt", "one\n")}), "[T]");
    EXPECT_FALSE(Status(frame).Contains("Syntax error")) << Status(frame);
    const struct {
        const char* command;
        long from, to;  // the characters selected
        const char* status;
    } rows[] = {
        {"ab[T3x]", 5, 6, "Syntax error at character 6: 'x' is not allowed in a number"},
        {"éé[X]", 3, 4, "Syntax error at character 4: unknown letter 'X'"},
        {"[T[C]]", 3, 4, "Syntax error at character 4: a counter is not allowed inside [T]"},
        {"[A;x", 4, 4, "Syntax error at character 5: ';' or ']' expected"},
    };
    for (const auto& row : rows) {
        Type(frame, wxString::FromUTF8(row.command));
        EXPECT_EQ(Status(frame), row.status) << row.command;
        frame->CommandLine()->SetInsertionPointEnd();
        Journal journal;
        wxCommandEvent start;
        wxTEST_DIALOG(frame->OnStartProcessing(start), JournalBox(journal, frame));
        const wxString reason = Status(frame).AfterFirst(':').Mid(1);
        EXPECT_EQ(journal.Entries(), std::vector<wxString>{wxString::Format(
                                         "box: Linewright: Syntax error. Unable to continue.\n\nAt character %ld: %s. [i]",
                                         row.from + 1, reason)})
            << row.command;
        long from = -1, to = -1;
        frame->CommandLine()->GetSelection(&from, &to);
        EXPECT_EQ(from, row.from) << row.command;
        EXPECT_EQ(to, row.to) << row.command;
    }
    Type(frame, "[T]");
    EXPECT_FALSE(Status(frame).Contains("Syntax error")) << "a valid command clears the place";
}

// With the preference set to bytes, every line counts bytes.
TEST_F(CharactersTest, TheBytesPreferenceCountsBytes)
{
    const wxString path = dir.Write("utf8.txt", "né\n");
    harness.Config().CharacterMode = 1;
    MyFrame* frame = harness.Open(Paths({path}), "[U][T1,2]");
    EXPECT_EQ(Column(frame->CurrentList(), ExampleList::NewColumn), (std::vector<wxString>{wxString("N") + wxUniChar(0xC3)}));
    harness.Config().CharacterMode = 0;
    frame->ApplyCommandPreferences();
    Type(frame, "[U][T1,2] ");
    EXPECT_EQ(Column(frame->CurrentList(), ExampleList::NewColumn), (std::vector<wxString>{wxString::FromUTF8("NÉ ")}));
}

// Only the first lines shown, valid UTF-8, and a Latin-1 byte far below
// them: the rest of the file is read through in the background and the
// page turns to Latin-1, as the run takes the file.
TEST_F(CharactersTest, ALatin1ByteBelowTheFirstLinesTurnsThePageToLatin1)
{
    const std::string filler(300000, 'x');
    const wxString path = dir.Write("late.txt", "né\nb\n" + filler + "\ncaf\xe9\n");
    harness.Config().WhatToLoad = 2;
    harness.Config().LoadLinesCount = 2;
    MyFrame* frame = harness.Open(Paths({path}), "[U][T]");
    const std::vector<wxString> latin1 = {wxString::FromUTF8("nÃ©"), "b"};
    EXPECT_TRUE(guitest::YieldUntil([&] { return Column(frame->CurrentList(), ExampleList::OldColumn) == latin1; }));
    const std::vector<wxString> shown = Column(frame->CurrentList(), ExampleList::NewColumn);
    EXPECT_EQ(shown, (std::vector<wxString>{wxString::FromUTF8("NÃ©"), "B"}));
    EXPECT_EQ(frame->ExampleLines().Count(), 2u) << "no more lines are held than shown";

    Journal journal;
    wxCommandEvent start;
    wxTEST_DIALOG(frame->OnStartProcessing(start), wxExpectModal<ProcessingDialog>(), JournalBox(journal, frame));
    EXPECT_EQ(guitest::ReadBytes(path), "N\xc3\xa9\nB\n" + std::string(filler.size(), 'X') + "\nCAF\xe9\n");
}

// What the preview shows is what the run writes, bytes included.
TEST_F(CharactersTest, TheBytesPreferenceHoldsForTheRunAsForThePreview)
{
    const struct {
        int mode;
        const char* written;
    } rows[] = {{1, "N\xc3\xa9\n"}, {0, "N\xc3\x89\n"}};
    for (const auto& row : rows) {
        const wxString path = dir.Write("utf8.txt", "né\n");
        harness.Config().CharacterMode = row.mode;
        MyFrame* frame = harness.Open(Paths({path}), "[U][T]");
        const std::vector<wxString> shown = Column(frame->CurrentList(), ExampleList::NewColumn);
        Journal journal;
        wxCommandEvent start;
        wxTEST_DIALOG(frame->OnStartProcessing(start), wxExpectModal<ProcessingDialog>(), JournalBox(journal, frame));
        EXPECT_EQ(guitest::ReadBytes(path), row.written) << "mode " << row.mode;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].utf8_string() + "\n", row.written) << "mode " << row.mode;
        EXPECT_TRUE(harness.Close());
        wxRemoveFile(path + ".bak");
    }
}

}  // namespace
