// A file whose new content would be its old one is left exactly as it is:
// the same file (inode), the same modification time, no backup, no new file.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/faulty_file_system.h"
#include "files/file_descriptor.h"
#include "files/in_place_rewrite.h"
#include "files/recording_reporter.h"
#include "files/replacement_file.h"
#include "files/scratch_folder.h"
#include "files/source_comparison.h"
#include "language/command.h"

namespace {

using namespace std::string_literals;

// Runs RewriteFile over small and multi-megabyte files in scratch folders and checks what each run
// leaves on disk. A table gives the content before and after, and a row whose two contents are
// equal must keep its inode, its times and an otherwise empty folder. The folder listing shows a
// backup or any other leftover file. The last test skips the rewrite and feeds SourceComparison
// directly, counting its reads through a hook in the file system.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    // readdir gives the entries in no promised order, so a caller comparing against a fixed list
    // has to sort them first.
    while (dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(directory);
    return names;
}

std::string Lines(std::size_t count, const std::string& line)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += line;
    return text;
}

TEST(UnchangedFiles, AreLeftAsTheyAreAndTheOthersRewritten)
{
    const std::string big = Lines(200000, "lower case line\n");  // 3.2 MB: several blocks
    // The "s" suffix on the row with a zero byte keeps the bytes after it; a plain literal would
    // end at the "\0". The two rows built on `big` put the difference at the very end and at the
    // first byte.
    const struct {
        const char* name;
        std::string before;
        const char* command;
        std::string after;  // the same as before when unchanged
    } rows[] = {
        {"the whole line", "a\r\nb\rc", "[T]", "a\r\nb\rc"},
        {"no line at all", "", "<[T]>", ""},
        {"lower case already", "abc\n\0x\n"s, "[L][T]", "abc\n\0x\n"s},
        {"many blocks, all the same", big, "[L][T]", big},
        {"many blocks, the last line changes", big + "END", "[L][T]", big + "end"},
        {"the first line changes", "A\n" + big, "[L][T]", "a\n" + big},
        {"a byte added at the end", "a", "[T]!", "a!"},
        {"longer", "a\n", "[T][T]", "aa\n"},
    };
    for (const auto& row : rows) {
        for (bool keepBackup : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (keepBackup ? ", backup kept" : ", backup deleted"));
            ScratchFolder folder;
            const std::string path = folder / "f";
            WriteBytes(path, row.before);
            struct stat before;
            ASSERT_EQ(stat(path.c_str(), &before), 0);
            Command command;
            ASSERT_TRUE(command.Parse(row.command));
            RecordingReporter reporter;
            std::vector<std::string> kept;
            const RewriteOutcome outcome = RewriteFile(path, command, keepBackup, reporter, kept);

            const bool same = row.after == row.before;
            EXPECT_EQ(outcome, same ? RewriteOutcome::Unchanged : RewriteOutcome::Rewritten);
            EXPECT_TRUE(reporter.texts.empty());
            EXPECT_EQ(ReadBytes(path), row.after);
            struct stat after;
            ASSERT_EQ(stat(path.c_str(), &after), 0);
            // A rewritten file must be another file under the old name, so the inode has to differ
            // exactly when the content does.
            EXPECT_EQ(after.st_ino == before.st_ino, same);
            // Nanoseconds are compared too, since a write within the same second would leave
            // tv_sec equal.
            if (same) {
                EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
                EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            }
            const bool backup = keepBackup && !same;
            std::vector<std::string> names = NamesIn(folder.Path());
            std::sort(names.begin(), names.end());
            // The whole folder is compared, so a leftover temporary file fails the test just as a
            // missing or unwanted backup does.
            const std::vector<std::string> expected =
                backup ? std::vector<std::string>{"f", "f.bak"} : std::vector<std::string>{"f"};
            EXPECT_EQ(names, expected);
            EXPECT_EQ(kept.size(), backup ? 1u : 0u);
        }
    }
}

// An unchanged file needs no backup, so a backup name taken from an earlier
// run does not stand in its way.
TEST(UnchangedFiles, NeedNoBackupName)
{
    ScratchFolder folder;
    WriteBytes(folder / "f", "x\n");
    WriteBytes(folder / "f.bak", "earlier\n");
    Command command;
    ASSERT_TRUE(command.Parse("[T]"));
    RecordingReporter reporter;
    std::vector<std::string> kept;
    // Backups are asked for here (`true`), so the taken name would matter if the content changed.
    EXPECT_EQ(RewriteFile(folder / "f", command, true, reporter, kept), RewriteOutcome::Unchanged);
    EXPECT_TRUE(reporter.texts.empty());
    EXPECT_EQ(ReadBytes(folder / "f.bak"), "earlier\n");
}

// The comparison reads the old file only as far as the first difference.
TEST(SourceComparison, ReadsNoFurtherThanTheFirstDifference)
{
    ScratchFolder folder;
    // 100000 lines of 11 bytes are 1,100,000 bytes, or 17 reads of 64 KiB; the limit of 20 leaves
    // a little room, while a difference in the first block must stop after one.
    const std::string old = Lines(100000, "0123456789\n");  // 1.1 MB
    WriteBytes(folder / "f", old);
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        bool same;
        int mostReads;  // of 64 KiB
    } rows[] = {
        {"all of it", {old.substr(0, 500000), old.substr(500000)}, true, 20},
        {"a byte short", {old.substr(0, old.size() - 1)}, false, 20},
        {"a byte more", {old, "x"}, false, 20},
        {"the first byte differs", {"x" + old.substr(1)}, false, 1},
        {"nothing", {}, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FaultyFileSystem system;
        int reads = 0;
        system.before = [&](const FaultyFileSystem::Step& step) {
            // The comparison is a bool, so it adds 1 for a ReadAt and 0 for other calls.
            reads += step.call == FaultyFileSystem::Call::ReadAt;
            return 0;
        };
        FileDescriptor file(open((folder / "f").c_str(), O_RDONLY | O_CLOEXEC));
        SourceComparison comparison(file.Get(), system);
        // The first row cuts the text at 500000, which is no multiple of 65536, so a piece ends
        // inside a block.
        for (const std::string& piece : row.pieces)
            comparison.Compare(piece.data(), piece.size());
        // In the row a byte short every compared byte matches, and only the old file's leftover
        // byte tells them apart. The reads are checked after Same, so any it makes count as well.
        EXPECT_EQ(comparison.Same(), row.same);
        EXPECT_LE(reads, row.mostReads);
    }
}

}  // namespace
