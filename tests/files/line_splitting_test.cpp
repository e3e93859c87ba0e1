/*
 * Checks that two ways of splitting bytes into lines agree: TextLines, which indexes a whole text,
 * and LineReader, which takes blocks from a descriptor. One table of inputs and their lines serves
 * both, for splitting, cutting, partial loading and reading at many block sizes. Generated mixes
 * of line ends, runs of LF lines, blocks widened midway and read errors are tested besides.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_descriptor.h"
#include "files/line_reader.h"
#include "files/scratch_folder.h"
#include "files/text_lines.h"

namespace {

using namespace std::string_literals;

// Bytes and the lines expected from them, without their ends. An end closes a line and does not
// open another: "a\n" is one line, "\n" is one empty line, and no bytes give no line.
struct SplitCase {
    std::string bytes;
    std::vector<std::string> lines;
};

// A CR right before an LF forms one end with it; any other CR ends a line alone. So "\r\r\n\r" is
// CR, CR LF, CR and gives three empty lines. The s suffix keeps NUL bytes, at which a plain
// literal would be cut short.
const SplitCase kSplitCases[] = {
    {""s, {}},
    {"a"s, {"a"}},
    {"a\n"s, {"a"}},
    {"\n"s, {""}},
    {"\r"s, {""}},
    {"\r\n"s, {""}},
    {"\n\n"s, {"", ""}},
    {"a\r\nb"s, {"a", "b"}},
    {"a\rb\r"s, {"a", "b"}},
    {"a\r\r\nb\n"s, {"a", "", "b"}},
    {"a\n\rb"s, {"a", "", "b"}},
    {"x\0y\nz\0"s, {"x\0y"s, "z\0"s}},
    {"one\r\ntwo\rthree\nfour"s, {"one", "two", "three", "four"}},
    {"\n\r\n"s, {"", ""}},
    {"\r\r\n\r"s, {"", "", ""}},
    {"\0\r\n\0"s, {"\0"s, "\0"s}},
    {"a\n\nb\r\rc\r\n\r\nd\n"s, {"a", "", "b", "", "c", "", "d"}},
    {"long line without end "s + std::string(40, 'q'), {"long line without end "s + std::string(40, 'q')}},
};

std::vector<std::string> LinesOf(const TextLines& text)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < text.Count(); ++i)
        lines.emplace_back(text.Line(i));
    return lines;
}

// Next returns false both at the end of the file and on a read error, so Failed is asked after the
// loop to tell them apart. Each line is copied before the next call and does not rely on the view
// staying valid.
std::vector<std::string> ReadAllLines(const std::string& path, std::size_t blockSize, bool& failed)
{
    FileDescriptor file(open(path.c_str(), O_RDONLY));
    LineReader reader(file.Get(), RealFileSystem(), blockSize);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line))
        lines.emplace_back(line);
    failed = reader.Failed();
    return lines;
}

// Every line followed by the terminator it was read with gives back the input.
TEST(LineReader, TellsEachLineEnd)
{
    ScratchFolder folder;
    const std::string path = folder / "lines";
    for (std::size_t row = 0; row < std::size(kSplitCases); ++row) {
        WriteBytes(path, kSplitCases[row].bytes);
        // With blocks of one byte the CR and LF of a pair arrive in separate reads, so the reader
        // has to look past the block before it can name the end.
        for (std::size_t blockSize = 1; blockSize <= 9; ++blockSize) {
            FileDescriptor file(open(path.c_str(), O_RDONLY));
            LineReader reader(file.Get(), RealFileSystem(), blockSize);
            std::string again;
            std::string_view line;
            while (reader.Next(line)) {
                // The end belongs to the line Next has just given, so it is asked for before the
                // next call.
                const std::string_view end = reader.LineEnd();
                EXPECT_TRUE(end == "\n" || end == "\r\n" || end == "\r" || end.empty()) << "row " << row;
                again.append(line).append(end);
            }
            EXPECT_EQ(again, kSplitCases[row].bytes) << "row " << row << ", block size " << blockSize;
        }
    }
}

TEST(TextLines, SplitsAtEveryKindOfLineEnd)
{
    for (std::size_t row = 0; row < std::size(kSplitCases); ++row) {
        TextLines text;
        text.Assign(kSplitCases[row].bytes);
        EXPECT_EQ(LinesOf(text), kSplitCases[row].lines) << "row " << row;
        // Empty means no lines, not no text: "\n" holds one empty line and is not empty.
        EXPECT_EQ(text.Empty(), kSplitCases[row].lines.empty()) << "row " << row;
    }
}

TEST(TextLines, LoadsAFileByteForByteAndRefusesWhatCannotBeRead)
{
    ScratchFolder folder;
    WriteBytes(folder / "f", "a\r\nb\0c\rd"s);
    TextLines text;
    ASSERT_TRUE(text.Load(folder / "f"));
    EXPECT_EQ(LinesOf(text), (std::vector<std::string>{"a", "b\0c"s, "d"}));

    // The text still holds three lines from the load above, so this also checks that a failed load
    // drops the earlier content.
    EXPECT_FALSE(text.Load(folder / "missing"));
    EXPECT_TRUE(text.Empty());
    EXPECT_FALSE(text.Load(folder.Path()));  // a directory
    EXPECT_TRUE(text.Empty());
}

TEST(TextLines, TruncateKeepsTheFirstLines)
{
    TextLines text;
    text.Assign("1\n2\r\n3\n4");
    text.Truncate(2);
    EXPECT_EQ(LinesOf(text), (std::vector<std::string>{"1", "2"}));
    // A count above the number of lines changes nothing, and lines already cut off do not come
    // back.
    text.Truncate(5);
    EXPECT_EQ(text.Count(), 2u);
    text.Truncate(0);
    EXPECT_TRUE(text.Empty());
}

// A line's end follows from where the next one starts: whatever the line
// ends, every cut keeps the lines before it whole.
TEST(TextLines, TruncateAfterEveryKindOfLineEnd)
{
    for (std::size_t row = 0; row < std::size(kSplitCases); ++row) {
        const std::vector<std::string>& lines = kSplitCases[row].lines;
        // Both limits are included: 0 leaves nothing, and the full number of lines cuts nothing.
        for (std::size_t count = 0; count <= lines.size(); ++count) {
            TextLines text;
            text.Assign(kSplitCases[row].bytes);
            text.Truncate(count);
            EXPECT_EQ(LinesOf(text), std::vector<std::string>(lines.begin(), lines.begin() + count))
                << "row " << row << ", count " << count;
        }
    }
}

// Reading only the first lines gives what cutting the whole file does.
TEST(TextLines, LoadFirstAgreesWithTruncateAfterEveryKindOfLineEnd)
{
    ScratchFolder folder;
    for (std::size_t row = 0; row < std::size(kSplitCases); ++row) {
        WriteBytes(folder / "f", kSplitCases[row].bytes);
        const std::vector<std::string>& lines = kSplitCases[row].lines;
        // Goes one past the number of lines to ask for more than the file holds. The expected
        // count is capped below, since an iterator must not go beyond the end of the vector.
        for (std::size_t count = 0; count <= lines.size() + 1; ++count) {
            TextLines text;
            std::string reason;
            ASSERT_TRUE(text.LoadFirst(folder / "f", count, reason)) << reason;
            const std::size_t kept = std::min(count, lines.size());
            EXPECT_EQ(LinesOf(text), std::vector<std::string>(lines.begin(), lines.begin() + kept))
                << "row " << row << ", count " << count;
        }
    }
}

// Runs of CR, LF, NUL and a letter in every mix: the whole-file index and
// the block reader must agree line for line.
TEST(TextLines, SplitsLikeTheLineReaderOnMixedLineEnds)
{
    ScratchFolder folder;
    const char alphabet[] = {'\r', '\n', '\0', 'a'};
    // A fixed start gives the same mixes on every run, so a failing round can be repeated.
    std::uint32_t state = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        // Lengths run from 0 to 39, so the empty input comes up too.
        const std::size_t length = round % 40;
        for (std::size_t i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            // The choice is taken from bits 16 and 17, because the lowest two bits of such a
            // generator repeat every four steps.
            bytes.push_back(alphabet[(state >> 16) % 4]);
        }
        WriteBytes(folder / "f", bytes);
        bool failed = true;
        TextLines text;
        text.Assign(bytes);
        EXPECT_EQ(LinesOf(text), ReadAllLines(folder / "f", 3, failed)) << "round " << round;
    }
}

// Tiny blocks put every line end, CR LF pairs included, across block boundaries.
TEST(LineReader, SplitsLikeTextLinesWhateverTheBlockSize)
{
    ScratchFolder folder;
    for (std::size_t row = 0; row < std::size(kSplitCases); ++row) {
        WriteBytes(folder / "f", kSplitCases[row].bytes);
        // The sizes go from one byte to 1 MiB, which holds any of the cases in a single block.
        for (std::size_t blockSize : {1, 2, 3, 5, 64, 1 << 20}) {
            // Starts as true, so the check below passes only if the reader's own answer was
            // stored.
            bool failed = true;
            EXPECT_EQ(ReadAllLines(folder / "f", blockSize, failed), kSplitCases[row].lines)
                << "row " << row << ", block size " << blockSize;
            EXPECT_FALSE(failed);
        }
    }
}

// Runs of LF-ended lines taken whole, between single lines, split as the
// single lines alone do.
TEST(LineReader, RunsOfLinesSplitLikeSingleLines)
{
    ScratchFolder folder;
    for (std::size_t row = 0; row < std::size(kSplitCases); ++row) {
        WriteBytes(folder / "f", kSplitCases[row].bytes);
        for (std::size_t blockSize : {1, 2, 3, 5, 64, 1 << 20}) {
            FileDescriptor file(open((folder / "f").c_str(), O_RDONLY));
            LineReader reader(file.Get(), RealFileSystem(), blockSize);
            std::vector<std::string> lines;
            std::string_view piece;
            char* run = nullptr;
            std::size_t runSize = 0;
            for (;;) {
                // A run is tried first, then a single line; only when both give nothing is the
                // input done. A refused run must take no bytes, or the lines from Next would not
                // match the table.
                if (reader.NextLfLines(run, runSize)) {
                    piece = std::string_view(run, runSize);
                    // An empty run would keep this loop going without end. A run must also consist
                    // of whole LF lines without any CR, as the splitting below looks for LF alone.
                    ASSERT_FALSE(piece.empty());
                    ASSERT_EQ(piece.back(), '\n');
                    ASSERT_EQ(piece.find('\r'), std::string_view::npos);
                    for (std::size_t end; (end = piece.find('\n')) != std::string_view::npos;) {
                        lines.emplace_back(piece.substr(0, end));
                        piece.remove_prefix(end + 1);
                    }
                } else if (reader.Next(piece)) {
                    lines.emplace_back(piece);
                } else {
                    break;
                }
            }
            EXPECT_EQ(lines, kSplitCases[row].lines) << "row " << row << ", block size " << blockSize;
        }
    }
}

// Reads as large as the block asked for, the lines as they were.
class ReadSizes : public FileSystem {
public:
    // Notes the size requested, not the number of bytes that came back, then reads as usual.
    ssize_t Read(int fd, char* buffer, std::size_t size) override
    {
        asked.push_back(size);
        return FileSystem::Read(fd, buffer, size);
    }
    std::vector<std::size_t> asked;
};

// Widened blocks take effect at the next read, lines whole across it.
TEST(LineReader, WidenedBlocksComeFromTheNextReadOn)
{
    ScratchFolder folder;
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        expected.push_back(std::string(static_cast<std::size_t>(i % 13), 'a' + i % 26) + std::to_string(i));
        bytes += expected.back() + (i % 4 == 0 ? "\r\n" : "\n");
    }
    WriteBytes(folder / "f", bytes);
    FileDescriptor file(open((folder / "f").c_str(), O_RDONLY));
    ReadSizes sizes;
    LineReader reader(file.Get(), sizes, 64);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) {
        lines.emplace_back(line);
        // The first 20 lines take 154 bytes, more than two blocks of 64, so the change comes in
        // the middle of reading and most of the file is still ahead.
        if (lines.size() == 20)
            reader.WidenBlocks(1000);
    }
    EXPECT_EQ(lines, expected);
    // The calls to front and back need a filled vector, so the test stops here if there were too
    // few reads.
    ASSERT_GE(sizes.asked.size(), 3u);
    EXPECT_LE(sizes.asked.front(), 64u);
    // A request may be somewhat smaller than the block, so only a bound is checked; above 900 it
    // cannot come from the old size of 64.
    EXPECT_GT(sizes.asked.back(), 900u);
}

TEST(LineReader, ReportsAReadError)
{
    ScratchFolder folder;
    // Starts as false, so the true expected below has to come from the reader.
    bool failed = false;
    EXPECT_TRUE(ReadAllLines(folder.Path(), 16, failed).empty());  // read(2) of a directory fails
    EXPECT_TRUE(failed);
}

}  // namespace
