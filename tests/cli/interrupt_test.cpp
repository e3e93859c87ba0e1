#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cli/run_lnw.h"

namespace {

const char* const kCommand = "[C] [T]";
constexpr int kFiles = 8;

// File `file` before the run, or after "[C] [T]" numbered its lines; each
// file's lines name it, so that no file can pass for another.
std::string Content(int file, std::size_t megabytes, bool numbered)
{
    std::string text;
    const std::string tail = ": the quick brown fox jumps over the lazy dog\n";
    for (std::size_t line = 1, oldSize = 0; oldSize < megabytes << 20; ++line) {
        const std::string old = "file " + std::to_string(file) + " line " + std::to_string(line) + tail;
        oldSize += old.size();
        text += numbered ? std::to_string(line) + " " + old : old;
    }
    return text;
}

ino_t InodeOf(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

struct Counts {
    std::size_t rewritten = 0;
    std::size_t untouched = 0;
};

// Checks that each file holds its whole old content and is the same file
// without a backup, or its whole new content with the old file as its backup.
Counts CheckFiles(const std::vector<std::string>& paths, const std::vector<std::string>& olds,
                  const std::vector<ino_t>& inodes, std::size_t megabytes)
{
    Counts counts;
    for (int file = 0; file < kFiles; ++file) {
        const std::string& path = paths[file];
        const std::string& old = olds[file];
        const std::string now = ReadBytes(path);
        if (now == old) {
            ++counts.untouched;
            EXPECT_EQ(InodeOf(path), inodes[file]) << path;
            EXPECT_FALSE(Exists(path + ".bak")) << path;
        } else if (now == Content(file, megabytes, true)) {
            ++counts.rewritten;
            EXPECT_EQ(InodeOf(path + ".bak"), inodes[file]) << path;
            EXPECT_TRUE(ReadBytes(path + ".bak") == old) << path << ".bak is not the old content";
        } else {
            ADD_FAILURE() << path << " holds neither its old nor its new content (" << now.size() << " bytes)";
        }
    }
    return counts;
}

// Starts lnw -i on files of `megabytes` each and sends SIGINT once the first
// file's backup exists. True when the run was stopped with files left to do;
// false when it ended before the signal arrived, which is checked too.
bool StopsMidRun(std::size_t megabytes)
{
    ScratchFolder folder;
    std::vector<std::string> arguments = {"-i", "-j", "2", kCommand};
    std::vector<std::string> paths, olds;
    std::vector<ino_t> inodes;
    for (int file = 0; file < kFiles; ++file) {
        paths.push_back(folder / std::to_string(file));
        olds.push_back(Content(file, megabytes, false));
        WriteBytes(paths.back(), olds.back());
        inodes.push_back(InodeOf(paths.back()));
        arguments.push_back(paths.back());
    }

    LnwProcess lnw(arguments);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!Exists(paths[0] + ".bak") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(lnw.Id(), SIGINT);
    const LnwRun run = lnw.Wait();

    EXPECT_EQ(run.signal, 0) << "lnw died of a signal instead of stopping";
    const Counts counts = CheckFiles(paths, olds, inodes, megabytes);
    if (run.status == 0) {
        EXPECT_EQ(counts.rewritten, std::size_t(kFiles));
        EXPECT_EQ(run.err, "lnw: " + std::to_string(kFiles) + " files rewritten, 0 unchanged.\n");
        return false;
    }
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_EQ(counts.rewritten + counts.untouched, std::size_t(kFiles));
    EXPECT_EQ(run.err, "lnw: Processing was stopped: " + std::to_string(counts.rewritten) +
                           (counts.rewritten == 1 ? " file" : " files") + " rewritten, 0 failed, " +
                           std::to_string(counts.untouched) + " left untouched.\n");
    return run.status == 130 && counts.untouched > 0;
}

// A machine too busy to send the signal in time gets larger files.
TEST(LnwInterrupt, SigintStopsAtASafePointWithTheCounts)
{
    bool stopped = false;
    for (std::size_t megabytes = 8; megabytes <= 64 && !stopped && !HasFailure(); megabytes *= 2)
        stopped = StopsMidRun(megabytes);
    EXPECT_TRUE(stopped) << "every run ended before SIGINT could stop it";
}

}  // namespace
