#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "files/mapped_file.h"
#include "files/scratch_folder.h"
#include "files/shrink_guard.h"
#include "files/written_meanwhile.h"

namespace {

const std::uint64_t kPage = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));

// A file of `pages` pages and a bit more, each byte 'x'.
std::string MakeFile(const ScratchFolder& folder, const std::string& name, std::uint64_t pages)
{
    const std::string path = folder / name;
    WriteBytes(path, std::string(pages * kPage + 100, 'x'));
    return path;
}

TEST(MappedFile, ReadsPastTheNewEndOfATruncatedFileAsNulBytes)
{
    const struct {
        const char* name;
        std::uint64_t newSize;
    } rows[] = {
        {"to nothing", 0},
        {"inside its second page", kPage + 10},
        {"at a page's end", 2 * kPage},
    };
    ScratchFolder folder;
    for (const auto& row : rows) {
        const std::string path = MakeFile(folder, row.name, 5);
        MappedFile file;
        ASSERT_TRUE(file.Open(path)) << row.name;
        EXPECT_FALSE(file.Shrunk()) << row.name;
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(row.newSize)), 0);
        EXPECT_TRUE(file.Shrunk()) << row.name;

        std::uint64_t kept = 0, zeros = 0;
        for (std::uint64_t offset = 0; offset < file.Size(); ++offset) {
            const char byte = file.Data()[offset];
            kept += offset < row.newSize && byte == 'x';
            zeros += offset >= row.newSize && byte == '\0';
        }
        EXPECT_EQ(kept, row.newSize) << row.name;
        EXPECT_EQ(zeros, file.Size() - row.newSize) << row.name;
        EXPECT_EQ(file.Data()[file.Size() - 1], '\0') << row.name << ", read again";
    }
}

TEST(MappedFile, GuardsEveryOpenMappingAndFreesItsPlaceWhenClosed)
{
    ScratchFolder folder;
    // More files in turn than there are places, two of them open at once.
    for (int round = 0; round < ShrinkGuard::kGuards + 2; ++round) {
        const std::string first = MakeFile(folder, "a", 3), second = MakeFile(folder, "b", 3);
        MappedFile a, b;
        ASSERT_TRUE(a.Open(first));
        ASSERT_TRUE(b.Open(second));
        ASSERT_EQ(truncate(second.c_str(), 0), 0);
        EXPECT_EQ(b.Data()[2 * kPage], '\0') << round;
        EXPECT_EQ(a.Data()[2 * kPage], 'x') << round;
        EXPECT_FALSE(a.Shrunk());
        EXPECT_TRUE(b.Shrunk());
    }
}

TEST(MappedFile, ShrunkIsFalseForAGrownOrEmptyFile)
{
    ScratchFolder folder;
    const std::string path = MakeFile(folder, "a", 1);
    MappedFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(4 * kPage)), 0);
    EXPECT_FALSE(file.Shrunk());
    WriteBytes(folder / "empty", "");
    MappedFile empty;
    ASSERT_TRUE(empty.Open(folder / "empty"));
    EXPECT_FALSE(empty.Shrunk());
    file.Close();
    EXPECT_FALSE(file.Shrunk());
}

// What another program may do to a mapped file, and whether the mapping may
// no longer show what the file held when it was opened. A large file is
// compared in sampled blocks, a small one whole.
TEST(MappedFile, ChangedWhenWrittenWithoutGrowingOrCutAndGrownAgain)
{
    const std::uint64_t large = 40 * kPage + 100;
    const struct {
        const char* name;
        std::uint64_t size;
        std::uint64_t writeAt;  // where one byte is written over; -1: nowhere
        bool keepTime;          // its modification time is put back
        std::uint64_t newSize;  // after the write, by truncating
        bool changed;
    } rows[] = {
        {"left alone", 300, ~0ull, false, 300, false},
        {"one byte written in place", 300, 150, false, 300, true},
        {"one byte written in the same clock tick", 300, 150, true, 300, true},
        {"grown", 300, ~0ull, false, 900, false},
        {"cut shorter", 300, ~0ull, false, 200, true},
        {"large, its first byte written in the same tick", large, 0, true, large, true},
        {"large, its last byte written in the same tick", large, large - 1, true, large, true},
        {"large, one byte written in place", large, large / 2 + 7, false, large, true},
        {"large, grown", large, ~0ull, false, large + kPage, false},
    };
    ScratchFolder folder;
    for (const auto& row : rows) {
        const std::string path = folder / "f";
        WriteBytes(path, std::string(row.size, 'x'));
        MappedFile file;
        ASSERT_TRUE(file.Open(path)) << row.name;
        EXPECT_FALSE(file.Changed()) << row.name;
        const timespec before = ModificationTime(path);
        if (row.writeAt != ~0ull) {
            std::string bytes = ReadBytes(path);
            bytes[row.writeAt] = 'y';
            WriteOver(path, bytes);
        }
        if (row.newSize != row.size) {
            ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(row.newSize)), 0);
        }
        if (row.keepTime)
            SetModificationTime(path, before);
        EXPECT_EQ(file.Changed(), row.changed) << row.name;
    }
}

// Copying and truncating a log: cut to nothing, then new lines grow it back
// to its old size or past it.
TEST(MappedFile, ChangedWhenCutAndGrownBack)
{
    ScratchFolder folder;
    for (std::uint64_t grown : {kPage + 100, 3 * kPage}) {
        const std::string path = MakeFile(folder, "log", 1);
        MappedFile file;
        ASSERT_TRUE(file.Open(path));
        WriteOver(path, std::string(grown, 'n'), true);
        EXPECT_TRUE(file.Changed()) << grown;
        EXPECT_FALSE(file.Shrunk()) << grown;
    }
}

// The handler answers only for its own mappings: a fault in a file mapped
// by other means still ends the program with SIGBUS.
TEST(MappedFileDeathTest, AFaultElsewhereStillEndsTheProgram)
{
    ScratchFolder folder;
    const std::string ours = MakeFile(folder, "ours", 2), other = MakeFile(folder, "other", 2);
    EXPECT_EXIT(
        {
            MappedFile file;
            if (!file.Open(ours))
                _exit(1);
            const int fd = open(other.c_str(), O_RDONLY);
            void* mapped = mmap(nullptr, 2 * kPage, PROT_READ, MAP_PRIVATE, fd, 0);
            if (fd < 0 || mapped == MAP_FAILED || ftruncate(open(other.c_str(), O_WRONLY), 0) != 0)
                _exit(1);
            const volatile char* bytes = static_cast<const char*>(mapped);
            _exit(bytes[kPage] == 0 ? 2 : 3);
        },
        testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
