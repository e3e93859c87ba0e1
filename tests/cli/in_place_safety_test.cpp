// lnw -i under repeats, odd files, closed streams and other users.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/in_place_mode.h"
#include "cli/options.h"
#include "cli/run_lnw.h"
#include "cli/stderr_reporter.h"
#include "files/faulty_file_system.h"
#include "files/file_identity.h"
#include "language/command.h"

namespace {

TEST(LnwInPlaceSafety, AFileNamedTwiceIsRewrittenOnce)
{
    for (const char* option : {"--delete-backups", "--no-keep-lines"}) {
        for (const char* other : {"a.txt", "./a.txt", "dir/../a.txt", "link", "hard"}) {
            SCOPED_TRACE(std::string(other) + " " + option);
            ScratchFolder folder;
            ASSERT_EQ(mkdir((folder / "dir").c_str(), 0700), 0);
            WriteBytes(folder / "a.txt", "a=1\n");
            ASSERT_EQ(symlink("a.txt", (folder / "link").c_str()), 0);
            ASSERT_EQ(link((folder / "a.txt").c_str(), (folder / "hard").c_str()), 0);
            const LnwRun run = RunLnw({"-i", option, "[C]: [T]", "a.txt", other}, "", folder.Path());
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(ReadBytes(folder / "a.txt"), "1: a=1\n");
            EXPECT_EQ(run.err, "lnw: " + RepeatedFileText(other, "a.txt") + "\nlnw: 1 file rewritten, 0 unchanged.\n");
        }
    }
}

TEST(LnwInPlaceSafety, AListNamingAFileTwiceRewritesItOnce)
{
    ScratchFolder folder;
    WriteBytes(folder / "a.txt", "a=1\n");
    WriteBytes(folder / "list", "a.txt\n./a.txt\n");
    const LnwRun run = RunLnw({"-i", "--delete-backups", "[C]: [T]", "--list", folder / "list"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadBytes(folder / "a.txt"), "1: a=1\n");
    EXPECT_EQ(run.err,
              "lnw: " + RepeatedFileText(folder / "a.txt", folder / "a.txt") + "\nlnw: 1 file rewritten, 0 unchanged.\n");
}

// Options count wherever they stand before "--"; after it everything is a name.
TEST(LnwInPlaceSafety, OptionsAfterTheCommandAreOptions)
{
    ScratchFolder folder;
    WriteBytes(folder / "f.txt", "f\n");
    WriteBytes(folder / "files.lst", "f.txt\n");
    const LnwRun run = RunLnw({"-i", "[U][T]", "--list", "files.lst", "--delete-backups"}, "", folder.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(folder / "f.txt"), "F\n");
    EXPECT_EQ(ReadBytes(folder / "files.lst"), "f.txt\n");
    EXPECT_FALSE(Exists(folder / "f.txt.bak"));

    WriteBytes(folder / "-d.txt", "d\n");
    const LnwRun dashed = RunLnw({"[T]!", "-i", "--", "-d.txt"}, "", folder.Path());
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    EXPECT_EQ(ReadBytes(folder / "-d.txt"), "d!\n");
}

// The user running lnw (root runs it as nobody, who owns the file).
std::vector<std::string> AsFileOwner(const std::string& path)
{
    if (geteuid() != 0)
        return {};
    if (chown(path.c_str(), 65534, 65534) != 0)
        return {"/false"};
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// With standard error closed, a file opened while a warning is written must
// not be descriptor 2 and receive it: here the warning about a write-only
// file, which was once given while its new file was open.
TEST(LnwInPlaceSafety, AClosedStandardErrorNeverLandsInAFile)
{
    ScratchFolder folder;
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    const std::string path = folder / "f";
    WriteBytes(path, "line\n");
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    const std::vector<std::string> owner = AsFileOwner(path);
    if (!owner.empty() && access(owner[0].c_str(), X_OK) != 0)
        GTEST_SKIP() << "setpriv is needed to run as another user";
    const LnwRun run = RunLnw({"-i", "X[T]", path}, "", "", owner, true);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(path), "line\n");
    EXPECT_FALSE(Exists(path + ".bak"));
}

// Nothing blocks on a FIFO and nothing reads a device.
TEST(LnwInPlaceSafety, AFifoOrDeviceIsRefusedAtOnce)
{
    ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    const std::string refused = ": Not a regular file.\n";
    for (const std::string& odd : {folder / "fifo", std::string("/dev/zero")}) {
        const LnwRun list = RunLnw({"-i", "--list", odd, "[T]"});
        EXPECT_EQ(list.status, 1) << odd;
        EXPECT_EQ(list.err, "lnw: Can't open file " + odd + refused);

        const LnwRun rewrite = RunLnw({"-i", "[T]", odd});
        EXPECT_EQ(rewrite.status, 1) << odd;
        EXPECT_EQ(rewrite.err.substr(0, rewrite.err.find('\n') + 1), "lnw: Can't open file " + odd + refused);
    }
}

// With backups deleted no backup is made at all; a rewrite that is done but
// not known to be on disk (its folder could not be flushed) still fails the run.
TEST(LnwInPlaceSafety, AFileNotKnownToBeOnDiskFailsTheRun)
{
    ScratchFolder folder;
    WriteBytes(folder / "f", "x\n");
    Options options;
    std::string error;
    ASSERT_TRUE(ParseOptions({"-i", "--delete-backups", "<[T]>", folder / "f"}, options, error));
    Command command;
    ASSERT_TRUE(command.Parse(options.command));
    FaultyFileSystem system;
    system.before = FailOnce([](const FaultyFileSystem::Step& step) { return step.call == FaultyFileSystem::Call::Sync; },
                             EIO, 2);
    StderrReporter reporter;
    EXPECT_EQ(RunInPlace(command, options, reporter, system), 1);
    EXPECT_EQ(ReadBytes(folder / "f"), "<x>\n");
    EXPECT_FALSE(Exists(folder / "f.bak"));
}

// The file of another user that this one may not read (as root: run as
// nobody), and this user's own write-only file when not root, are refused
// where they are: not moved aside and replaced by an empty file.
TEST(LnwInPlaceSafety, AFileTheUserMayNotReadStaysWhereItIs)
{
    ScratchFolder folder;
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    const std::string path = folder / "f";
    WriteBytes(path, "secret\n");
    std::vector<std::string> asOtherUser;
    if (geteuid() == 0) {
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        asOtherUser = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        if (access(asOtherUser[0].c_str(), X_OK) != 0)
            GTEST_SKIP() << "setpriv is needed to run as another user";
    } else {
        ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    }
    const LnwRun run = RunLnw({"-i", "[T]!", path}, "", "", asOtherUser);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "lnw: Can't open file " + path + ": Permission denied.");
    EXPECT_FALSE(Exists(path + ".bak"));
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(path), "secret\n");
}

}  // namespace
