#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/run_lnw.h"
#include "timeout_scale.h"

namespace {

const char* const kCommand = "[C] [T]";
constexpr int kFiles = 8;

// File `file` before the run, or after "[C] [T]" numbered its lines; each
// file's lines name it, so that no file can pass for another. Made once.
const std::string& Content(int file, std::size_t megabytes, bool numbered)
{
    static std::map<std::pair<int, bool>, std::string> made;
    static std::size_t madeOf = 0;
    if (megabytes != madeOf)
        made.clear();
    madeOf = megabytes;
    std::string& text = made[{file, numbered}];
    if (!text.empty())
        return text;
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

// Files of `megabytes` each in a folder, as lnw -i is about to rewrite them.
struct RunFiles {
    explicit RunFiles(std::size_t megabytes) : megabytes(megabytes)
    {
        for (int file = 0; file < kFiles; ++file) {
            paths.push_back(folder / std::to_string(file));
            olds.push_back(Content(file, megabytes, false));
            WriteBytes(paths.back(), olds.back());
            inodes.push_back(InodeOf(paths.back()));
        }
    }
    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> arguments = {"-i", "-j", "2", kCommand};
        arguments.insert(arguments.end(), paths.begin(), paths.end());
        return arguments;
    }

    ScratchFolder folder;
    const std::size_t megabytes;
    std::vector<std::string> paths, olds;
    std::vector<ino_t> inodes;
};

std::string StoppedLine(const Counts& counts)
{
    return "lnw: Processing was stopped: " + std::to_string(counts.rewritten) +
           (counts.rewritten == 1 ? " file" : " files") + " rewritten, 0 failed, " +
           std::to_string(counts.untouched) + " left untouched.\n";
}

// Checks what a run that got `signal` somewhere left: every file whole, and
// either a run to the end, or a stop at a safe point with the counts, or an
// end by the signal before lnw took it in hand (nothing touched) or after it
// let go of it (every file done). Returns the counts.
Counts CheckSignalled(const RunFiles& files, const LnwRun& run, int signal, const std::string& label)
{
    const Counts counts = CheckFiles(files.paths, files.olds, files.inodes, files.megabytes);
    if (run.signal != 0) {
        EXPECT_EQ(run.signal, signal) << label;
        EXPECT_TRUE(counts.untouched == std::size_t(kFiles) || counts.rewritten == std::size_t(kFiles))
            << label << ": lnw died of the signal mid-run";
    } else if (run.status == 0) {
        EXPECT_EQ(counts.rewritten, std::size_t(kFiles)) << label;
        EXPECT_EQ(run.err, "lnw: " + std::to_string(kFiles) + " files rewritten, 0 unchanged.\n") << label;
    } else {
        EXPECT_EQ(run.status, 128 + signal) << label << ": " << run.err;
        EXPECT_EQ(counts.rewritten + counts.untouched, std::size_t(kFiles)) << label;
        EXPECT_EQ(run.err, StoppedLine(counts)) << label;
    }
    return counts;
}

const struct {
    int signal;
    const char* name;
} kStopSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

// Starts lnw -i on files of `megabytes` each and sends `signal` once the
// first file's backup exists. True when the run was stopped with files left
// to do; false when it ended before the signal arrived, which is checked too.
bool StopsMidRun(std::size_t megabytes, int signal, const std::string& label)
{
    RunFiles files(megabytes);
    LnwProcess lnw(files.Arguments());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15 * lnwtest::kTimeoutScale);
    while (!Exists(files.paths[0] + ".bak") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(lnw.Id(), signal);
    const LnwRun run = lnw.Wait();

    EXPECT_EQ(run.signal, 0) << label << ": lnw died of the signal instead of stopping";
    const Counts counts = CheckSignalled(files, run, signal, label);
    return run.status == 128 + signal && counts.untouched > 0;
}

// A machine too busy to send the signal in time gets larger files.
TEST(LnwInterrupt, EachStopSignalStopsAtASafePointWithTheCounts)
{
    for (const auto& row : kStopSignals) {
        bool stopped = false;
        for (std::size_t megabytes = 8; megabytes <= 64 && !stopped && !HasFailure(); megabytes *= 2)
            stopped = StopsMidRun(megabytes, row.signal, row.name);
        EXPECT_TRUE(stopped) << "every run ended before " << row.name << " could stop it";
    }
}

// The signal at any moment, from lnw's start to past its end: every file
// stays whole and the counts say what happened. The moments are random (the
// same on every run of the test) within the time a run to the end took here.
TEST(LnwInterrupt, EachStopSignalAtRandomMomentsLeavesEveryFileWhole)
{
    const std::size_t kMegabytes = 3;
    std::chrono::microseconds whole;
    {
        RunFiles files(kMegabytes);
        const auto start = std::chrono::steady_clock::now();
        const LnwRun run = RunLnw(files.Arguments());
        whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    for (const auto& row : kStopSignals) {
        std::mt19937 random(static_cast<unsigned>(row.signal));
        std::uniform_int_distribution<long> microseconds(0, whole.count() * 6 / 5);
        for (int round = 0; round < 4 && !HasFailure(); ++round) {
            RunFiles files(kMegabytes);
            const long delay = microseconds(random);
            LnwProcess lnw(files.Arguments());
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            kill(lnw.Id(), row.signal);
            CheckSignalled(files, lnw.Wait(), row.signal,
                           std::string(row.name) + " after " + std::to_string(delay) + " us");
        }
    }
}

// Run under nohup, lnw keeps ignoring SIGHUP and goes on to the end.
TEST(LnwInterrupt, AnIgnoredHangUpStaysIgnored)
{
    RunFiles files(8);
    LnwProcess lnw(files.Arguments(), "", "", {"/usr/bin/nohup"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15 * lnwtest::kTimeoutScale);
    while (!Exists(files.paths[0] + ".bak") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(lnw.Id(), SIGHUP);
    const LnwRun run = lnw.Wait();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(CheckFiles(files.paths, files.olds, files.inodes, files.megabytes).rewritten, std::size_t(kFiles));
}

}  // namespace
