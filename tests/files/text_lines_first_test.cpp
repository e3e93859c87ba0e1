#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/scratch_folder.h"
#include "files/text_lines.h"
#include "files/faulty_file_system.h"

namespace {

using namespace std::string_literals;

// The real file system, counting the bytes it reads.
class CountingFileSystem : public FileSystem {
public:
    std::size_t read = 0;

    ssize_t Read(int fd, char* buffer, std::size_t size) override
    {
        const ssize_t got = FileSystem::Read(fd, buffer, size);
        if (got > 0)
            read += static_cast<std::size_t>(got);
        return got;
    }
};

std::vector<std::string> LinesOf(const TextLines& text)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < text.Count(); ++i)
        lines.emplace_back(text.Line(i));
    return lines;
}

const std::size_t kBlock = TextLines::kFirstBlock;

// Each file's head is followed by a sparse tail of 5 GiB with no line end,
// which only a reader of the whole file would meet.
TEST(TextLinesFirst, ReadsNoFurtherThanTheLinesItKeeps)
{
    const std::string longLine(kBlock - 1, 'a');
    const struct {
        std::string head;
        std::size_t count;
        std::vector<std::string> lines;
        std::size_t mostRead;
    } rows[] = {
        {"1\n2\r\n3\n"s, 2, {"1", "2"}, kBlock},
        {"1\n2\r\n3\n"s, 0, {}, 0},
        // The CR ends the first block and its LF starts the next.
        {longLine + "\r\nb\n"s, 1, {longLine}, 2 * kBlock},
        {longLine + "\rb\n"s, 1, {longLine}, 2 * kBlock},
        // A line longer than a block is read whole, and no more than twice over.
        {std::string(5 * kBlock, 'x') + "\ny\n"s, 1, {std::string(5 * kBlock, 'x')}, 8 * kBlock},
    };
    ScratchFolder folder;
    const std::string path = folder / "huge";
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        WriteBytes(path, rows[row].head);
        std::filesystem::resize_file(path, std::uintmax_t(5) << 30);
        CountingFileSystem system;
        TextLines text;
        std::string reason;
        ASSERT_TRUE(text.LoadFirst(path, rows[row].count, reason, system)) << reason;
        EXPECT_EQ(LinesOf(text), rows[row].lines) << "row " << row;
        EXPECT_LE(system.read, rows[row].mostRead) << "row " << row;
    }
}

// Only the lines kept decide between UTF-8 and Latin-1, also when a
// character lies across the end of the first block.
TEST(TextLinesFirst, TheKeptLinesDecideWhetherTheFileIsUtf8)
{
    const std::string upToBlockEnd(kBlock - 1, 'a');
    const struct {
        std::string bytes;
        std::size_t count;
        bool utf8;
    } rows[] = {
        {"caf\xc3\xa9\nx\xe9\n"s, 1, true},
        {"caf\xc3\xa9\nx\xe9\n"s, 2, false},
        {"caf\xc3\xa9\nx\xe9\n"s, 3, false},
        {"\xe9\nplain\n"s, 1, false},
        {"\xe9\nplain\n"s, 0, true},
        {upToBlockEnd + "\xc3\xa9\n\xff\n"s, 1, true},
        {upToBlockEnd + "\xc3\xa9\n\xff\n"s, 2, false},
    };
    ScratchFolder folder;
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        WriteBytes(folder / "f", rows[row].bytes);
        TextLines text;
        text.Assign("\xff"s);  // a verdict left over from before must not count
        std::string reason;
        ASSERT_TRUE(text.LoadFirst(folder / "f", rows[row].count, reason)) << reason;
        EXPECT_EQ(text.IsUtf8(), rows[row].utf8) << "row " << row;
    }
}

TEST(TextLinesFirst, RefusesWhatCannotBeRead)
{
    ScratchFolder folder;
    WriteBytes(folder / "f", "a\nb\n");
    TextLines text;
    std::string reason;
    EXPECT_FALSE(text.LoadFirst(folder / "missing", 1, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(text.LoadFirst(folder.Path(), 0, reason));  // a directory, even with no line wanted

    FaultyFileSystem failing;
    failing.before = [](const FaultyFileSystem::Step& step) {
        return step.call == FaultyFileSystem::Call::Read ? EIO : 0;
    };
    reason.clear();
    EXPECT_FALSE(text.LoadFirst(folder / "f", 1, reason, failing));
    EXPECT_TRUE(text.Empty());
    EXPECT_FALSE(reason.empty());
}

}  // namespace
