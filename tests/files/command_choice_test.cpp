/*
 * Checks how a file's encoding decides which command rewrites it. ReadsAsUtf8 is first tested
 * alone on an open descriptor. TransformFile then runs with two CommandChoice classes: one turns
 * down files that are not UTF-8, the other has a command for both kinds. The results are judged by
 * the bytes left on disk, the backup and the reported texts.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_descriptor.h"
#include "files/in_place_rewrite.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"
#include "files/text_lines.h"
#include "files/utf8_content.h"
#include "language/command.h"

namespace {

using namespace std::string_literals;

TEST(Utf8Content, ReadsTheWholeFileAndGoesBackToItsStart)
{
    // The length puts the two bytes of "é" at offsets 262143 and 262144, on either side of the
    // block boundary. With a second run of this block after it, 524288 bytes precede "😀", which
    // therefore starts exactly on the third block.
    const std::string block(262143, 'a');  // one byte short of a read block
    const struct {
        const char* name;
        std::string bytes;
        bool utf8;
    } rows[] = {
        {"empty", "", true},
        {"ASCII", "plain\n", true},
        {"accents", "naïve café\r\n日本😀", true},
        {"a sequence across two blocks", block + "é" + block + "😀x", true},
        {"Latin-1", "caf\xe9\n", false},
        {"cut at the end", "na\xc3", false},
        {"cut across two blocks", block + "\xe6\x97" + "x", false},
        {"bad after a block", block + "ab" + "\xff", false},
        {"NUL is UTF-8", "a\0b"s, true},
    };
    ScratchFolder folder;
    for (const auto& row : rows) {
        WriteBytes(folder / "f", row.bytes);
        FileDescriptor file(open((folder / "f").c_str(), O_RDONLY));
        // Starts as the wrong answer, so a call that succeeds without setting the result fails the
        // next check.
        bool utf8 = !row.utf8;
        ASSERT_TRUE(ReadsAsUtf8(RealFileSystem(), file.Get(), utf8)) << row.name;
        EXPECT_EQ(utf8, row.utf8) << row.name;
        char first = 0;
        // Reading one byte from the same descriptor shows that its offset is back at 0: a
        // non-empty file gives its first byte, an empty one gives 0 bytes.
        EXPECT_EQ(read(file.Get(), &first, 1), row.bytes.empty() ? 0 : 1) << row.name;
        if (!row.bytes.empty()) {
            EXPECT_EQ(first, row.bytes[0]) << row.name;
        }
    }
}

// Refuses files that are not UTF-8, and gives the others `command`.
class Utf8Only : public CommandChoice {
public:
    explicit Utf8Only(Command& command) : command(command) {}
    Command* For(bool fileIsUtf8, std::string& refusal) override
    {
        // Recorded before the decision, so the test can check both the verdict and that there was
        // one question per file.
        asked.push_back(fileIsUtf8);
        if (fileIsUtf8)
            return &command;
        // This text goes with the null return and is what the reporter is expected to receive.
        refusal = "not UTF-8";
        return nullptr;
    }
    Command& command;
    std::vector<bool> asked;
};

TEST(CommandChoice, EachFileGetsItsCommandOrIsLeftUntouched)
{
    ScratchFolder folder;
    WriteBytes(folder / "utf8", "é\n");
    WriteBytes(folder / "latin1", "\xe9\n");
    Command command;
    ASSERT_TRUE(command.Parse("[U][T]"));
    Utf8Only choice(command);
    RecordingReporter reporter;
    std::vector<std::string> kept;
    EXPECT_TRUE(TransformFile(folder / "utf8", choice, false, reporter, kept));
    EXPECT_FALSE(TransformFile(folder / "latin1", choice, false, reporter, kept));
    // Exactly two entries: each file was asked about once, in the order the files were
    // transformed.
    EXPECT_EQ(choice.asked, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReadBytes(folder / "utf8"), "É\n");
    EXPECT_EQ(ReadBytes(folder / "latin1"), "\xe9\n");
    EXPECT_FALSE(Exists(folder / "latin1.bak"));
    EXPECT_EQ(reporter.texts, std::vector<std::string>{"not UTF-8"});
}

// Gives every file a command: one for UTF-8 and another for the rest.
class EitherCommand : public CommandChoice {
public:
    EitherCommand(Command& utf8, Command& other) : utf8(utf8), other(other) {}
    Command* For(bool fileIsUtf8, std::string&) override { return fileIsUtf8 ? &utf8 : &other; }
    // Holds because For returns one of the two commands whatever the encoding, and so never sets a
    // refusal.
    bool RefusesNone() override { return true; }
    Command& utf8;
    Command& other;
};

// Such a file is written at once as UTF-8 and, when a byte turns out not to
// be, written again from its start: the result is as if the file had been
// read through first, counters and all.
TEST(CommandChoice, AFileFoundNotUtf8WhileWrittenIsWrittenAgainWithTheOtherCommand)
{
    const std::size_t kBlock = 1 << 18;  // the line reader's
    std::string lines;
    // At least three blocks of ASCII lines, so a bad byte added at the end is met only after
    // several good blocks.
    while (lines.size() < 3 * kBlock)
        lines += "line " + std::to_string(lines.size()) + "\n";
    // The sequence takes offsets 262142 to 262145, two bytes in each block. A check that judged
    // every block on its own would call this file not UTF-8.
    std::string split = lines.substr(0, kBlock - 2) + "\xf0\x9f\x98\x80\n" + lines;  // a 4-byte sequence across blocks
    const struct {
        const char* name;
        std::string bytes;
        const char* prefix;
    } rows[] = {
        {"UTF-8 throughout", split, "U"},
        {"Latin-1 at the very end", lines + "caf\xe9", "L"},
        {"Latin-1 first", "\xe9t\xe9\n" + lines, "L"},
        {"cut short at the end", lines + "\xf0\x9f", "L"},
    };
    Command utf8, other;
    ASSERT_TRUE(utf8.Parse("U[C] [T]"));
    ASSERT_TRUE(other.Parse("L[C] [T]"));
    EitherCommand choice(utf8, other);
    ScratchFolder folder;
    for (const auto& row : rows) {
        WriteBytes(folder / "f", row.bytes);
        std::string expected;
        TextLines old;
        old.Assign(row.bytes);
        // Line numbers start at 1 for every row, so a counter carried over from an abandoned first
        // attempt would show up here. The last line gets a line end only if the original had one.
        for (std::size_t i = 0; i < old.Count(); ++i)
            expected += row.prefix + std::to_string(i + 1) + " " + std::string(old.Line(i)) + (i + 1 < old.Count() || row.bytes.back() == '\n' ? "\n" : "");
        RecordingReporter reporter;
        std::vector<std::string> kept;
        ASSERT_TRUE(TransformFile(folder / "f", choice, true, reporter, kept)) << row.name;
        EXPECT_EQ(ReadBytes(folder / "f"), expected) << row.name;
        // Even after a second writing, the backup must hold the original bytes and not the output
        // of the first attempt.
        EXPECT_EQ(ReadBytes(folder / "f.bak"), row.bytes) << row.name;
        EXPECT_TRUE(reporter.texts.empty()) << row.name;
        // All rows use the same file name, so the backup has to go before the next row makes its
        // own.
        std::remove((folder / "f.bak").c_str());
    }
}

}  // namespace
