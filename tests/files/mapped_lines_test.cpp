/*
 * Compares the lines, checkpoints, UTF-8 verdict and staleness that MappedLines reports with what
 * is known of files written to a scratch folder. For splitting, the reference is TextLines, given
 * the same bytes in memory; RandomText and Joined make input and ExpectSameLines compares the two
 * readers. Open may return before the index is finished, so tests that look at totals call
 * WaitUntilComplete first, save the one that demands a small file be complete at once. The last
 * test overwrites a file while it is mapped and then reads its lines again.
 */
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/mapped_lines.h"
#include "files/scratch_folder.h"
#include "files/sparse_file.h"
#include "files/text_lines.h"
#include "files/written_meanwhile.h"

namespace {

using namespace std::string_literals;

// Random bytes rich in line ends of every kind, next to runs of text.
std::string RandomText(std::mt19937& random, std::size_t length)
{
    static const char kBytes[] = {'a', 'b', '\r', '\n', '\0', 'z'};
    std::string text;
    while (text.size() < length) {
        const char byte = kBytes[random() % sizeof kBytes];
        // One draw in eight becomes a run of 1 to 3000 equal bytes, so the text can come out up to
        // 2999 bytes longer than asked.
        text.append(random() % 8 == 0 ? 1 + random() % 3000 : 1, byte);
    }
    return text;
}

std::string Joined(const std::string& prefix, std::size_t count, const std::string& end)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += prefix + std::to_string(i) + end;
    return text;
}

// A failed ASSERT leaves this helper but not the calling test, which goes on with its next text or
// limit.
void ExpectSameLines(MappedLines& mapped, const TextLines& expected, const std::string& name)
{
    mapped.WaitUntilComplete();
    ASSERT_EQ(mapped.Progress().lines, expected.Count()) << name;
    // Reads each line forwards; the backward loop after it goes 97 lines at a time, 96 by min and
    // one by i--. With 100 lines it reads 99 and 2, then min brings i to 0 and the loop ends.
    for (std::size_t i = 0; i < expected.Count(); ++i)
        ASSERT_EQ(mapped.Line(i), expected.Line(i)) << name << " line " << i;
    // Backwards too, so that no line is found only by going on from the last one.
    for (std::size_t i = expected.Count(); i-- > 0; i -= std::min<std::size_t>(i, 96))
        ASSERT_EQ(mapped.Line(i), expected.Line(i)) << name << " line " << i;
}

TEST(MappedLines, SplitsAsTheWholeFileReaderDoes)
{
    ScratchFolder folder;
    std::mt19937 random(12);
    // The s suffix keeps the NUL bytes inside the literals; converted from a plain literal, the
    // text would end at the first one.
    std::vector<std::string> texts = {""s, "a"s, "\r"s, "\r\n"s, "a\rb\r"s, "x\0y\nz\0"s,
                                      Joined("row ", 5000, "\n"), Joined("", 3000, "\r"),
                                      Joined("r", 2500, "\r\n")};
    for (std::size_t length : {10, 100, 5000, 200000, 3000000})
        texts.push_back(RandomText(random, length));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string path = folder / std::to_string(i);
        WriteBytes(path, texts[i]);
        TextLines expected;
        expected.Assign(texts[i]);
        MappedLines mapped;
        ASSERT_TRUE(mapped.Open(path));
        ExpectSameLines(mapped, expected, "text " + std::to_string(i));

        // The same object is opened anew for each limit. Truncate works on a copy, so that
        // expected stays whole for the next limit.
        for (std::uint64_t limit : {0, 1, 1500}) {
            TextLines first = expected;
            first.Truncate(limit);
            ASSERT_TRUE(mapped.Open(path, limit));
            ExpectSameLines(mapped, first, "text " + std::to_string(i) + " limit " + std::to_string(limit));
        }
    }
}

struct IndexCase {
    const char* name;
    std::string text;
    std::uint64_t checkpoints;
};

TEST(MappedLines, KeepsEveryThousandTwentyFourthStartAndThoseAMebibyteApart)
{
    // Lines of 3 MiB start at 0, 3145729 and 6291459, each over a mebibyte after the one before,
    // so all three are kept although there are far fewer than 1024 lines. The 5000 short lines
    // take 23890 bytes together, so there the line count alone decides.
    const std::string longLine(3 << 20, 'x');
    const IndexCase cases[] = {
        {"short lines", Joined("", 5000, "\n"), 5},  // lines 0, 1024, 2048, 3072, 4096
        {"long lines", longLine + "\n" + longLine + "\r\n" + longLine, 3},
        {"one line", longLine, 1},
    };
    ScratchFolder folder;
    for (const IndexCase& test : cases) {
        WriteBytes(folder / "f", test.text);
        MappedLines mapped;
        ASSERT_TRUE(mapped.Open(folder / "f"));
        mapped.WaitUntilComplete();
        EXPECT_EQ(mapped.CheckpointCount(), test.checkpoints) << test.name;
    }
}

// The scan has to stop right behind the second line end: one\r\n takes 5 bytes and two\n takes 4,
// hence scannedTo 9, with the 32 MiB after it left unscanned.
TEST(MappedLines, FirstLinesReadOnlyThoseLines)
{
    ScratchFolder folder;
    WriteBytes(folder / "f", "one\r\ntwo\n" + std::string(32 << 20, 'x'));
    MappedLines mapped;
    ASSERT_TRUE(mapped.Open(folder / "f", 2));
    mapped.WaitUntilComplete();
    const SparseLineIndex::Progress progress = mapped.Progress();
    EXPECT_EQ(progress.lines, 2u);
    EXPECT_TRUE(progress.complete);
    EXPECT_EQ(progress.scannedTo, 9u);
    EXPECT_EQ(mapped.Line(1), "two");
}

// Nothing waits here: progress is read straight after Open, and the 7890 bytes must be indexed by
// then.
TEST(MappedLines, SmallFileIsCompleteWhenOpened)
{
    ScratchFolder folder;
    WriteBytes(folder / "f", Joined("row ", 1000, "\n"));
    MappedLines mapped;
    ASSERT_TRUE(mapped.Open(folder / "f"));
    const SparseLineIndex::Progress progress = mapped.Progress();
    EXPECT_TRUE(progress.complete);
    EXPECT_EQ(progress.lines, 1000u);
    EXPECT_EQ(mapped.Line(999), "row 999");
}

struct Utf8Case {
    const char* name;
    std::string text;
    bool utf8;
};

// Sequences placed across the places where the worker's checks meet.
TEST(MappedLines, TellsWhetherTheWholeFileIsUtf8)
{
    const std::string e = "\xc3\xa9";  // é
    const std::string euro = "\xe2\x82\xac";
    // Puts the first splitAt bytes of sequence before offset and the rest from offset on. Of the
    // three bytes of euro, splitAt 1 leaves two past the boundary and splitAt 2 leaves one;
    // splitAt 0 starts the sequence at offset itself.
    auto around = [](std::uint64_t offset, const std::string& sequence, std::size_t splitAt) {
        std::string text(offset - splitAt, 'a');
        return text + sequence + std::string(100, 'b') + "\n";
    };
    const std::uint64_t mebibyte = 1 << 20;
    // In UTF-8 the byte \xe8 opens a three-byte sequence, so the letter or line end that follows
    // it makes the text invalid. A sequence cut off by the end of the file is invalid too.
    const Utf8Case cases[] = {
        {"ASCII", "plain\ntext\n", true},
        {"accents", "gen" + e + "ve\n" + euro + "\n", true},
        {"Latin-1 at the start", "gen\xe8ve\n", false},
        {"Latin-1 after 20 MiB", std::string(20 * mebibyte, 'x') + "\n\xe8\n", false},
        {"cut at the end", "ok\n\xe2\x82", false},
        {"across the first mebibyte", around(mebibyte, euro, 1), true},
        {"across the first mebibyte, 2", around(mebibyte, euro, 2), true},
        {"across 9 MiB", around(9 * mebibyte, euro, 2), true},
        {"lone continuation at 9 MiB", around(9 * mebibyte, "\x82", 0), false},
    };
    ScratchFolder folder;
    for (const Utf8Case& test : cases) {
        WriteBytes(folder / "f", test.text);
        MappedLines mapped;
        ASSERT_TRUE(mapped.Open(folder / "f"));
        mapped.WaitUntilComplete();
        EXPECT_EQ(mapped.Utf8SoFar(), test.utf8) << test.name;
    }
}

TEST(MappedLines, RefusesWhatIsNoReadableRegularFile)
{
    ScratchFolder folder;
    MappedLines mapped;
    EXPECT_FALSE(mapped.Open(folder / "missing"));
    EXPECT_FALSE(mapped.Open(folder.Path()));
    EXPECT_FALSE(mapped.IsOpen());
}

// Lines beyond 4 GiB, behind a hole that reads as one line of NUL bytes.
TEST(MappedLines, SparseFileAboveFourGibibytes)
{
    const std::uint64_t kFar = (std::uint64_t(4) << 30) + 10;
    ScratchFolder folder;
    const std::string path = folder / "sparse";
    const SparseFile made = WriteSparseFile(path, "first\nsecond\r\n", kFar, "\nnear\rthe end\nlast");
    ASSERT_NE(made, SparseFile::Failed);
    if (made == SparseFile::HolesFilled)
        GTEST_SKIP() << "this file system does not keep holes";
    MappedLines mapped;
    ASSERT_TRUE(mapped.Open(path));
    mapped.WaitUntilComplete();
    ASSERT_EQ(mapped.Progress().lines, 6u);
    EXPECT_EQ(mapped.Line(5), "last");
    EXPECT_EQ(mapped.Line(4), "the end");
    const std::string_view near = mapped.Line(3);
    EXPECT_EQ(near, "near");
    EXPECT_EQ(static_cast<std::uint64_t>(near.data() - mapped.File().Data()), kFar + 1);
    // The first two lines take 6 and 8 bytes, so this one runs from offset 14 up to the line end
    // at kFar.
    EXPECT_EQ(mapped.Line(2).size(), kFar - 14);
    EXPECT_EQ(mapped.Line(0), "first");
    EXPECT_EQ(mapped.Line(1), "second");
    EXPECT_TRUE(mapped.Utf8SoFar());
}

// Another program writes the file while its lines are shown. Whatever the
// index found no longer fits the bytes; every line read stays inside the
// mapping all the same, and the lines are known to need reading again.
TEST(MappedLines, AFileWrittenMeanwhileIsReadOnlyInsideItsMapping)
{
    const std::string original = Joined("line ", 3000, "\n");  // lines kept in the index: 1024, 2048
    const std::string oneLine = std::string(original.size() - 1, 'x') + "\n";
    // An empty written leaves the file alone. Appending must not make the lines stale, since the
    // bytes already indexed stay as they were.
    const struct {
        const char* name;
        std::string written;
        bool cutFirst;
        bool sameTick;  // the modification time stays as it was
        bool stale;
    } rows[] = {
        {"left alone", "", false, false, false},
        {"rewritten in place, same size", oneLine, false, false, true},
        {"rewritten in place within the same clock tick", oneLine, false, true, true},
        {"rewritten with other line ends", Joined("r", 6000, "\r\n").substr(0, original.size()), false, true, true},
        {"cut and grown back to its size", oneLine, true, false, true},
        {"cut and grown past its size", oneLine + oneLine, true, false, true},
        {"appended to", original + "more\n", false, false, false},
    };
    ScratchFolder folder;
    for (const auto& row : rows) {
        const std::string path = folder / "shown.txt";
        WriteBytes(path, original);
        MappedLines mapped;
        ASSERT_TRUE(mapped.Open(path)) << row.name;
        mapped.WaitUntilComplete();
        ASSERT_EQ(mapped.Progress().lines, 3000u) << row.name;
        EXPECT_FALSE(mapped.Stale()) << row.name;
        // Taken before the write, so that a sameTick row can put it back and the time no longer
        // shows the change.
        const timespec before = ModificationTime(path);
        if (!row.written.empty())
            WriteOver(path, row.written, row.cutFirst);
        if (row.sameTick)
            SetModificationTime(path, before);

        const char* begin = mapped.File().Data();
        const char* end = begin + mapped.File().Size();
        // Forwards, backwards, then jumps to and beside the kept starts 1024 and 2048, so lines
        // are looked up after a neighbour as well as from afar.
        std::vector<std::uint64_t> order;
        for (std::uint64_t i = 0; i < 3000; ++i)
            order.push_back(i);
        for (std::uint64_t i = 3000; i-- > 0;)
            order.push_back(i);
        for (std::uint64_t i : {2048, 1023, 1024, 2047, 0, 2999, 1500})
            order.push_back(i);
        for (std::uint64_t i : order) {
            const std::string_view line = mapped.Line(i);
            ASSERT_TRUE(line.data() >= begin && line.size() <= static_cast<std::size_t>(end - line.data()))
                << row.name << ", line " << i << ": " << line.size() << " bytes from offset "
                << (line.data() - begin);
        }
        EXPECT_EQ(mapped.Stale(), row.stale) << row.name;
        if (!row.stale) {
            EXPECT_EQ(mapped.Line(1024), "line 1024") << row.name;
        }
    }
}

}  // namespace
