#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/command.h"
#include "files/in_place_rewrite.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"

namespace {

using namespace std::string_literals;

struct LineEndCase {
    const char* name;
    std::string bytes;
};

const LineEndCase kLineEndCases[] = {
    {"empty file", ""s},
    {"LF", "one\ntwo\n"s},
    {"CR LF", "one\r\ntwo\r\n"s},
    {"lone CR", "one\rtwo\r"s},
    {"mixed", "a\r\nb\rc\nd\r\n\r\re"s},
    {"no final line end", "one\ntwo"s},
    {"a single line end", "\r\n"s},
    {"UTF-8 and Latin-1 lines", "naïve café\r\ncaf\xe9\rx\0y"s},
};

// [T] leaves every file byte for byte as it was, whatever its line ends;
// the commands that convert case or take parts keep each line's end too.
TEST(LineEnds, EveryLineKeepsItsOwnEnd)
{
    ScratchFolder folder;
    const std::string path = folder / "f.txt";
    for (const char* text : {"[T]", "[n][T]", "[T1-]", "[A;\x01]"}) {
        Command command;
        ASSERT_TRUE(command.Parse(text));
        for (const LineEndCase& row : kLineEndCases) {
            WriteBytes(path, row.bytes);
            RecordingReporter reporter;
            std::vector<std::string> kept;
            ASSERT_TRUE(TransformFile(path, command, false, reporter, kept)) << row.name;
            EXPECT_EQ(ReadBytes(path), row.bytes) << text << " on " << row.name;
        }
    }
}

TEST(LineEnds, ConvertedLinesKeepTheirEnds)
{
    ScratchFolder folder;
    const std::string path = folder / "f.txt";
    const struct {
        const char* command;
        std::string before;
        std::string after;
    } rows[] = {
        {"[U][T]", "a\r\nb\rc\nd"s, "A\r\nB\rC\nD"s},
        {"[U][T]", "élodie\r\nécrit\n"s, "ÉLODIE\r\nÉCRIT\n"s},
        {"[U][T]", "élodie\ncaf\xe9\nx"s, "ÉLODIE\nCAF\xe9\nX"s},
        {"[L][T]", "ÀB\rÉ"s, "àb\ré"s},
        {"[T2]", "ab\r\nçd\rXY"s, "b\r\nd\rY"s},
    };
    for (const auto& row : rows) {
        WriteBytes(path, row.before);
        Command command;
        ASSERT_TRUE(command.Parse(row.command));
        RecordingReporter reporter;
        std::vector<std::string> kept;
        ASSERT_TRUE(TransformFile(path, command, false, reporter, kept));
        EXPECT_EQ(ReadBytes(path), row.after) << row.command << " on " << row.before;
    }
}

// A last line without its end that comes out empty would vanish: it gets
// the end of the line before it, or LF, so that no line is lost. Other
// lines, and a last line with text, keep their own.
TEST(LineEnds, AnEmptyNewLastLineGetsTheFilesLineEnd)
{
    ScratchFolder folder;
    const std::string path = folder / "f.txt";
    const struct {
        const char* command;
        std::string before;
        std::string after;
    } rows[] = {
        {"", "a\nb"s, "\n\n"s},
        {"", "a\r\nb"s, "\r\n\r\n"s},
        {"", "a\rb"s, "\r\r"s},
        {"", "a\r\nb\nc"s, "\r\n\n\n"s},
        {"", "b"s, "\n"s},
        {"[T2-]", "ab\r\nc"s, "b\r\n\r\n"s},
        {"[T2-]", "ab\r\ncd"s, "b\r\nd"s},
        {"[T2-]", "ab\nc\n"s, "b\n\n"s},
        {"x", "a\nb"s, "x\nx"s},
    };
    for (const auto& row : rows) {
        WriteBytes(path, row.before);
        Command command;
        ASSERT_TRUE(command.Parse(row.command));
        RecordingReporter reporter;
        std::vector<std::string> kept;
        ASSERT_TRUE(TransformFile(path, command, false, reporter, kept));
        EXPECT_EQ(ReadBytes(path), row.after) << "'" << row.command << "' on " << row.before;
    }
}

} // namespace
