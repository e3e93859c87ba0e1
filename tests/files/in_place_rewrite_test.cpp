/*
 * Runs rewrites and backup deletions on real files in a scratch folder, then checks the bytes,
 * permission bits, links, backups and messages left behind. The fixture parses one command before
 * each test, and its helper passes that command on together with a shared reporter and a shared
 * list of kept backups. Both collect across the calls of a test, so later checks see what earlier
 * calls added. Tests of several files or of deletion call the functions under test directly, once
 * with a file system that is made to fail.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/command.h"
#include "files/faulty_file_system.h"
#include "files/in_place_rewrite.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"

namespace {

using namespace std::string_literals;

class InPlaceRewriteTest : public testing::Test {
protected:
    // Upper-casing plus brackets makes a pass visible in letters and at line borders: "a" becomes
    // "<A>". A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(command.Parse("<[U][T]>")); }

    bool Rewrite(const std::string& path, bool keepBackup)
    {
        return TransformFile(path, command, keepBackup, reporter, kept);
    }

    ScratchFolder folder;
    Command command;
    RecordingReporter reporter;
    std::vector<std::string> kept;
};

TEST_F(InPlaceRewriteTest, RewritesEveryLineKeepingItsLineEnd)
{
    // A lone \r ends a line too, so "a\rb\r\rc" has four lines, the third empty and written as
    // "<>". An empty file has no line and stays empty, and a last line without an end gets none.
    // The s suffix keeps the NUL bytes, at which a plain literal would be cut off.
    const struct {
        std::string before;
        std::string after;
    } rows[] = {
        {"", ""},
        {"a\nb\n", "<A>\n<B>\n"},
        {"a\r\nb", "<A>\r\n<B>"},
        {"a\rb\r\rc", "<A>\r<B>\r<>\r<C>"},
        {"a\r\nb\rc\nd", "<A>\r\n<B>\r<C>\n<D>"},
        {"x\0y\nz\0"s, "<X\0Y>\n<Z\0>"s},
    };
    for (const auto& row : rows) {
        const std::string path = folder / "f.txt";
        WriteBytes(path, row.before);
        ASSERT_TRUE(Rewrite(path, false));
        EXPECT_EQ(ReadBytes(path), row.after) << row.before;
        EXPECT_FALSE(Exists(path + ".bak"));
    }
    EXPECT_TRUE(reporter.texts.empty());
    EXPECT_TRUE(kept.empty());
}

TEST_F(InPlaceRewriteTest, AKeptBackupHoldsTheOldBytesAndBlocksASecondRun)
{
    const std::string path = folder / "f.txt";
    WriteBytes(path, "one\r\ntwo");
    ASSERT_TRUE(Rewrite(path, true));
    EXPECT_EQ(kept, std::vector<std::string>{path + ".bak"});
    EXPECT_EQ(ReadBytes(path + ".bak"), "one\r\ntwo");
    EXPECT_EQ(ReadBytes(path), "<ONE>\r\n<TWO>");

    // Going ahead would put "<ONE>" text over the only copy of the original bytes, so the existing
    // backup must stop the run before either file changes.
    EXPECT_FALSE(Rewrite(path, true));
    EXPECT_EQ(reporter.texts,
              std::vector<std::string>{"The file " + path +
                                       ".bak already exists.\nThis program uses the same name, so please "
                                       "rename or move your file,\nso the program can continue."});
    EXPECT_EQ(ReadBytes(path + ".bak"), "one\r\ntwo");
    EXPECT_EQ(ReadBytes(path), "<ONE>\r\n<TWO>");
    EXPECT_EQ(kept.size(), 1u);
}

TEST_F(InPlaceRewriteTest, KeepsThePermissionBits)
{
    // Under this mask a newly created file asked for 0666 gets 0644, so the mode must be set
    // explicitly to survive. The mask belongs to the whole process and is therefore put back at
    // the end.
    const mode_t oldMask = umask(022);
    for (mode_t mode : {0600, 0755, 0640, 0666, 04755, 02775}) {
        const std::string path = folder / "f.txt";
        WriteBytes(path, "x\n");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(Rewrite(path, false));
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // The mask 07777 drops the file type but keeps the setuid and setgid bits that the last
        // two modes carry.
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
    }
    umask(oldMask);
}

TEST_F(InPlaceRewriteTest, ASymbolicLinkStaysALinkToTheRewrittenFile)
{
    ASSERT_EQ(mkdir((folder / "real").c_str(), 0700), 0);
    const std::string target = folder / "real/t.txt";
    const std::string link = folder / "link.txt";
    WriteBytes(target, "a\n");
    ASSERT_EQ(symlink("real/t.txt", link.c_str()), 0);

    ASSERT_TRUE(Rewrite(link, true));
    struct stat info;
    // lstat looks at the link itself; stat would follow it and report a regular file even if the
    // link were intact.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadBytes(link), "<A>\n");
    EXPECT_EQ(ReadBytes(target), "<A>\n");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), "a\n");
    // The ending is 15 characters long. Comparing just that leaves open how the folder before it
    // is spelled.
    EXPECT_EQ(kept[0].substr(kept[0].size() - 15), "/real/t.txt.bak");
    EXPECT_FALSE(Exists(link + ".bak"));
}

TEST_F(InPlaceRewriteTest, CountersStartAfreshInEachFile)
{
    // Replaces the command from SetUp. Without a restart of the counter, the second file would
    // begin with "3:z".
    ASSERT_TRUE(command.Parse("[C]:[T]"));
    const std::vector<std::string> paths = {folder / "a", folder / "b"};
    WriteBytes(paths[0], "x\ny\n");
    WriteBytes(paths[1], "z\n");
    EXPECT_TRUE(TransformFiles(paths, command, false, reporter, kept).empty());
    EXPECT_EQ(ReadBytes(paths[0]), "1:x\n2:y\n");
    EXPECT_EQ(ReadBytes(paths[1]), "1:z\n");
}

TEST_F(InPlaceRewriteTest, TwoOfFiveFailingAreListedAndTheRestRewritten)
{
    std::vector<std::string> paths;
    for (const char* name : {"1", "2", "3", "4", "5"}) {
        paths.push_back(folder / name);
        WriteBytes(paths.back(), name);
    }
    // File 2 fails because its backup name is taken, file 4 because it is removed below; they are
    // paths[1] and paths[3], and the failures are expected in that order.
    WriteBytes(folder / "2.bak", "taken");
    ASSERT_EQ(unlink(paths[3].c_str()), 0);

    const std::vector<std::string> failed = TransformFiles(paths, command, true, reporter, kept);
    EXPECT_EQ(failed, (std::vector<std::string>{paths[1], paths[3]}));
    ASSERT_EQ(reporter.texts.size(), 2u);
    EXPECT_EQ(reporter.texts[1], "The source file " + paths[3] + " does not exist.");
    for (int i : {0, 2, 4})
        EXPECT_EQ(ReadBytes(paths[i]), "<" + std::to_string(i + 1) + ">");
    EXPECT_EQ(ReadBytes(paths[1]), "2");
    EXPECT_EQ(ReadBytes(folder / "2.bak"), "taken");
}

TEST_F(InPlaceRewriteTest, DeletesKeptBackupsAndReportsOnlyTheOnesThatStay)
{
    WriteBytes(folder / "a.bak", "a");
    // Linux answers unlink on a folder with EISDIR, which gives the "Is a directory" text expected
    // below.
    mkdir((folder / "dir.bak").c_str(), 0700);  // a folder: unlink fails and it stays
    WriteBytes(folder / "dir.bak/inside", "x");
    // gone.bak was removed by the user: the goal, no backup, holds.
    const std::vector<std::string> backups = {folder / "a.bak", folder / "gone.bak", folder / "dir.bak"};
    DeleteBackups(backups, reporter);
    EXPECT_FALSE(Exists(folder / "a.bak"));
    EXPECT_EQ(reporter.texts,
              std::vector<std::string>{"Can't delete file " + folder / "dir.bak" + ": Is a directory."});
}

TEST_F(InPlaceRewriteTest, AKeptBackupStaysWhenItsRewrittenFileCannotBeFlushedToDisk)
{
    WriteBytes(folder / "a", "new");
    WriteBytes(folder / "a.bak", "old");
    FaultyFileSystem system;
    // A nonzero return is the error the step fails with, and 0 lets it proceed, so just the flush
    // fails. Until the new bytes are known to be on disk, the backup may be the only copy that
    // would outlast a crash.
    system.before = [](const FaultyFileSystem::Step& step) { return step.call == FaultyFileSystem::Call::Sync ? EIO : 0; };
    DeleteBackups({folder / "a.bak"}, reporter, system);
    EXPECT_EQ(ReadBytes(folder / "a.bak"), "old");
    EXPECT_EQ(reporter.texts,
              std::vector<std::string>{"Can't delete file " + folder / "a.bak" + ": Input/output error."});

    reporter.texts.clear();
    // The same backup goes once flushing works, so the earlier refusal came from the failed flush
    // alone.
    DeleteBackups({folder / "a.bak"}, reporter);
    EXPECT_FALSE(Exists(folder / "a.bak"));
    EXPECT_TRUE(reporter.texts.empty());
}

}  // namespace
