#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/run_lnw.h"

namespace {

using namespace std::string_literals;

TEST(LnwFilter, TransformsStandardInputLineByLine)
{
    const struct {
        std::string input;
        std::string output;
    } rows[] = {
        {"", ""},
        {"a=1\nbb=2\n", "1 a\n2 bb\n"},
        {"a=1\r\nb=2", "1 a\r\n2 b"},
        {"a=1\rb=2\r\rc", "1 a\r2 b\r3 \r4 c"},
        {"x\0y=z\0\n"s, "1 x\0y\n"s},
    };
    for (const auto& row : rows) {
        const LnwRun run = RunLnw({"[C] [B;=]"}, row.input);
        EXPECT_EQ(run.status, 0) << row.input;
        EXPECT_EQ(run.out, row.output) << row.input;
        EXPECT_EQ(run.err, "");
    }
}

TEST(LnwFilter, ReadsFilesInOrderWithCountersRestartingInEach)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "x\ny\n");
    WriteBytes(folder / "b", "z");
    const LnwRun run = RunLnw({"[C]:[T]", folder / "a", folder / "b", folder / "a"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1:x\n2:y\n1:z\n1:x\n2:y\n");
}

// UTF-8 lines count and convert characters; --bytes keeps to bytes.
TEST(LnwFilter, CharactersOrBytes)
{
    const std::string input = "naïve café\ncaf\xe9\n";
    EXPECT_EQ(RunLnw({"[U][T1,4]"}, input).out, "NAÏV\nCAF\xe9\n");
    EXPECT_EQ(RunLnw({"--bytes", "[U][T1,4]"}, input).out, "NA\xc3\xaf\nCAF\xe9\n");
    EXPECT_EQ(RunLnw({"[U][T]"}, input).out, "NAÏVE CAFÉ\nCAF\xe9\n");
    EXPECT_EQ(RunLnw({"--bytes", "[U][T]"}, input).out, "NAïVE CAFé\nCAF\xe9\n");
    EXPECT_EQ(RunLnw({"-i", "--bytes", "[T]"}, "").status, 2) << "-i still needs a file";
}

// Each line keeps its own line end; the last line of all keeps lacking one,
// and a file whose last line lacks one does not run into the next file's.
TEST(LnwFilter, KeepsEveryLineEnd)
{
    const struct {
        const char* name;
        std::string input;
    } rows[] = {
        {"empty", ""}, {"LF", "a\nb\n"}, {"CR LF", "a\r\nb\r\n"}, {"CR", "a\rb\r"},
        {"mixed", "a\r\nb\rc\n\r\rd"}, {"no final line end", "a\nb"}, {"UTF-8 and Latin-1", "é\r\n\xe9\rx"},
    };
    ScratchFolder folder;
    for (const auto& row : rows) {
        for (const char* command : {"[T]", "[T1-]"}) {
            EXPECT_EQ(RunLnw({command}, row.input).out, row.input) << command << " on " << row.name;
            WriteBytes(folder / "f", row.input);
            EXPECT_EQ(RunLnw({"-i", "--delete-backups", command, folder / "f"}).status, 0);
            EXPECT_EQ(ReadBytes(folder / "f"), row.input) << "-i " << command << " on " << row.name;
        }
    }
    WriteBytes(folder / "a", "a\r\nb");
    WriteBytes(folder / "empty", "");
    WriteBytes(folder / "c", "c");
    EXPECT_EQ(RunLnw({"[T]", folder / "a", folder / "empty", folder / "a", folder / "c"}).out, "a\r\nb\na\r\nb\nc");
}

// A last line without its end that comes out empty keeps its place with
// the line end of the line before it (LF when it is the only line), in the
// filter as in place; between files it owes nothing more.
TEST(LnwFilter, AnEmptyNewLastLineIsNotLost)
{
    const struct {
        std::string input;
        std::string output;
    } rows[] = {
        {"a\nb", "\n\n"}, {"a\r\nb", "\r\n\r\n"}, {"b", "\n"}, {"a\nb\n", "\n\n"},
    };
    ScratchFolder folder;
    for (const auto& row : rows) {
        EXPECT_EQ(RunLnw({""}, row.input).out, row.output) << row.input;
        WriteBytes(folder / "f", row.input);
        EXPECT_EQ(RunLnw({"-i", "--delete-backups", "", folder / "f"}).status, 0);
        EXPECT_EQ(ReadBytes(folder / "f"), row.output) << "-i on " << row.input;
    }
    WriteBytes(folder / "a", "a\nb");
    EXPECT_EQ(RunLnw({"[T2-]", folder / "a", folder / "a"}).out, "\n\n\n\n");
}

TEST(LnwFilter, GoesOnAfterAnUnreadableFileAndFailsAtTheEnd)
{
    ScratchFolder folder;
    WriteBytes(folder / "b", "b\n");
    const LnwRun run = RunLnw({"[T]", folder / "missing", folder.Path(), folder / "b"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "b\n");
    EXPECT_EQ(run.err, "lnw: The source file " + folder / "missing" + " does not exist.\nlnw: Can't open file " +
                           folder.Path() + ": Is a directory.\n");
}

TEST(LnwFilter, ASyntaxErrorWritesNothing)
{
    const LnwRun run = RunLnw({"[T3,"}, "line\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "lnw: Syntax error. Unable to continue.\n[T3,\n    ^ ']' expected (character 5)\n");
}

// The caret stands under the fault, counted in characters as the terminal shows them.
TEST(LnwFilter, ASyntaxErrorShowsWhere)
{
    const struct {
        const char* command;
        const char* caretLine;
    } rows[] = {
        {"[X]", " ^ unknown letter 'X' (character 2)"},
        {"café [T[C]]", "        ^ a counter is not allowed inside [T] (character 9)"},
        {"日本 [Tx]", "       ^ a number expected (character 6)"},
        {"e\u0301\t[A=]", " \t  ^ ';' expected (character 6)"},
        {"\xe9\xe9[T", "    ^ a position or ']' expected (character 5)"},
    };
    for (const auto& row : rows) {
        const LnwRun run = RunLnw({row.command}, "x\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "lnw: Syntax error. Unable to continue.\n" + std::string(row.command) + "\n" + row.caretLine + "\n");
    }
}

TEST(LnwFilter, NoKeepLinesEmptiesLinesWhereASearchFindsNothing)
{
    EXPECT_EQ(RunLnw({"[B;=]"}, "a=b\nnone\n").out, "a\nnone\n");
    EXPECT_EQ(RunLnw({"--no-keep-lines", "[B;=]"}, "a=b\nnone\n").out, "a\n\n");
}

// Lines far longer than a read block, and CR LF pairs split across blocks.
TEST(LnwFilter, StreamsLargeInputUnchanged)
{
    std::string input, expected;
    for (int i = 0; i < 40000; ++i) {
        const std::string line = std::string(static_cast<std::size_t>(i % 97), 'a' + i % 26) + std::to_string(i);
        input += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
    }
    const std::string huge(3u << 20, 'h');
    input += huge + "\r\n" + "end";
    expected = input;
    const LnwRun run = RunLnw({"[T]"}, input);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out == expected) << "output of " << run.out.size() << " bytes differs";
}

// A case-only command shares each block among the threads asked for: the
// output is the same whatever their number, over blocks that end anywhere
// in lines of every kind, and over input that is no UTF-8 here and there.
TEST(LnwFilter, ThreadsSharingTheLinesGiveTheSameOutput)
{
    const std::string words[] = {"élève Zürich", "ΟΔΟΣ ψυχή", "ırmak İz", "ſ ȿ ⓐ 𐐨", "日本語 x", "caf\xe9 \xc3\xa9",
                                 "1st a\rb", "mIxed CASE\r\n"};
    std::string input;
    for (int i = 0; input.size() < (5u << 20); ++i)
        input += words[i % 8] + std::to_string(i) + (i % 5 == 0 ? "" : "\n");
    ScratchFolder folder;
    WriteBytes(folder / "in", input);
    for (const char* command : {"[U][T]", "[L][T]", "[F][T]"}) {
        const LnwRun one = RunLnw({"-j", "1", command, folder / "in"});
        ASSERT_EQ(one.status, 0) << command;
        for (const char* threads : {"3", "8"}) {
            const LnwRun shared = RunLnw({"-j", threads, command, folder / "in"});
            EXPECT_EQ(shared.status, 0) << command;
            EXPECT_TRUE(shared.out == one.out) << command << " with -j " << threads;
        }
        EXPECT_TRUE(RunLnw({command}, input).out == one.out) << command << " from standard input";
    }
}

// Output that cannot be written is an error of the run: exit 1, and a line on
// standard error when that is open. Each way runs lnw through a shell that
// sets up its standard output; a closed one is an error even when nothing
// would have been written to it.
TEST(LnwFilter, OutputThatCannotBeWrittenFailsTheRun)
{
    const std::string error = "lnw: Error when writing to standard output: ";
    const struct {
        const char* name;
        const char* shell;
        bool large;
        std::string err;
    } rows[] = {
        {"closed", "exec \"$@\" >&-", false, error + "Bad file descriptor.\n"},
        {"closed, from standard input", "exec \"$@\" >&- <\"$0\"", false, error + "Bad file descriptor.\n"},
        {"closed with standard error", "exec \"$@\" >&- 2>&-", false, ""},
        {"a full device", "exec \"$@\" >/dev/full", false, error + "No space left on device.\n"},
        {"a full device, large", "exec \"$@\" >/dev/full", true, error + "No space left on device.\n"},
        {"a pipe nobody reads", "trap '' PIPE; set -o pipefail; \"$@\" | :", true, error + "Broken pipe.\n"},
    };
    ScratchFolder folder;
    const std::string input = folder / "in";
    for (const auto& row : rows) {
        WriteBytes(input, row.large ? std::string(4u << 20, 'x') + "\n" : "a\nb\n");
        const bool fromStandardInput = std::string(row.shell).find("<") != std::string::npos;
        std::vector<std::string> arguments = {"[T]"};
        if (!fromStandardInput)
            arguments.push_back(input);
        const LnwRun run = RunLnw(arguments, "", "", {"/bin/bash", "-c", row.shell, input});
        EXPECT_EQ(run.status, 1) << row.name;
        EXPECT_EQ(run.err, row.err) << row.name;
    }
}

TEST(LnwOptions, RefusesWrongUsage)
{
    const std::vector<std::vector<std::string>> rows = {
        {},
        {"--bogus", "[T]"},
        {"--no-keep-lines"},
        {"--delete-backups", "[T]"},
        {"--list", "l", "[T]"},
        {"-i", "[T]"},
        {"-i", "--list"},
        {"-i", "--list", "l", "[T]", "f"},
        {"-i", "[T]", "f", "--bogus"},
        {"-i", "[T]", "--list"},
    };
    for (const auto& arguments : rows) {
        const LnwRun run = RunLnw(arguments, "x\n");
        EXPECT_EQ(run.status, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("lnw: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("Usage: lnw"), std::string::npos) << run.err;
    }
}

TEST(LnwOptions, TellsVersionAndHelp)
{
    const LnwRun version = RunLnw({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "lnw 0.01\n");
    const LnwRun help = RunLnw({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--no-keep-lines"), std::string::npos);
}

TEST(LnwOptions, DoubleDashLetsACommandStartWithADash)
{
    const LnwRun run = RunLnw({"--", "-[T]-"}, "x\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "-x-\n");
}

}  // namespace
