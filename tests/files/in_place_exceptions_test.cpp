// An exception thrown anywhere in the rewrite of a file (out of memory, a
// system error, anything) loses nothing: the file stays whole, old or new,
// no new file is left behind, a backup is there only beside new content, and
// the run goes on with the next file.

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "files/faulty_file_system.h"
#include "files/in_place_rewrite.h"
#include "files/path_text.h"
#include "files/recording_reporter.h"
#include "files/replacement_file.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

// The test's command turns this into kNew, putting each line in capitals between angle brackets.
// The two differ from the first byte, so a half-written file or a mix equals neither and fails the
// check.
const std::string kOld = "old\nbytes\n";
const std::string kNew = "<OLD>\n<BYTES>\n";

// One kind of exception: `raise` throws it from inside a file system call, and `reason` is the
// text the report must give after the file's path.
struct Thrown {
    const char* name;
    std::function<void()> raise;
    std::string reason;
};

// One standard exception with its own wording, one whose what() is passed on, and one that is no
// std::exception, which only a catch-all handler can stop. The expected system error text comes
// from an equal exception, because its wording is up to the library.
const Thrown kThrown[] = {
    {"out of memory", [] { throw std::bad_alloc(); }, "Not enough memory."},
    {"system error", [] { throw std::system_error(EIO, std::generic_category(), "disk"); },
     std::system_error(EIO, std::generic_category(), "disk").what()},
    {"anything", [] { throw 42; }, "An unexpected error occurred."},
};

// Looks for new files by name pattern, as their exact names are not known to the test.
bool ReplacementLeftIn(const std::string& folder)
{
    bool found = false;
    DIR* directory = opendir(folder.c_str());
    while (dirent* entry = readdir(directory))
        found = found || IsReplacementName(entry->d_name);
    closedir(directory);
    return found;
}

bool Mentions(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& text : texts) {
        if (text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// The calls a run over `paths` makes, counted on a clean run.
int CallsOfARun(const std::vector<std::string>& paths, Command& command, bool keepBackup)
{
    FaultyFileSystem system;
    RecordingReporter reporter;
    std::vector<std::string> kept;
    EXPECT_TRUE(TransformFiles(paths, command, keepBackup, reporter, kept, system).empty());
    // The count covers both files, so the numbers from 0 up to it reach each step of the whole
    // run.
    return system.calls;
}

// A clean run first counts the file system calls. The same run is then repeated for each kind of
// exception and each call number, with the exception thrown at just that call.
TEST(InPlaceExceptions, AThrowAtAnyStepLeavesEachFileWholeAndTheRunGoesOn)
{
    Command command;
    ASSERT_TRUE(command.Parse("<[U][T]>"));
    for (bool keepBackup : {true, false}) {
        // Counted anew for each setting, because keeping a backup takes other calls than not
        // keeping one. The clean run has its own folder, which is gone before the faulty runs
        // begin.
        int calls = 0;
        {
            ScratchFolder folder;
            WriteBytes(folder / "f.txt", kOld);
            WriteBytes(folder / "g.txt", kOld);
            calls = CallsOfARun({folder / "f.txt", folder / "g.txt"}, command, keepBackup);
        }
        // With a count near zero the loop below would pass without having tested anything.
        ASSERT_GT(calls, 20);
        for (const Thrown& thrown : kThrown) {
            for (int at = 0; at < calls; ++at) {
                SCOPED_TRACE(std::string(thrown.name) + (keepBackup ? ", backup kept" : ", backup deleted") +
                             ", thrown at call " + std::to_string(at));
                // A fresh folder each time, so no backup or rewritten file of the previous round
                // can be mistaken for this one's.
                ScratchFolder folder;
                const std::vector<std::string> paths = {folder / "f.txt", folder / "g.txt"};
                for (const std::string& path : paths)
                    WriteBytes(path, kOld);
                FaultyFileSystem system;
                system.before = [&](const FaultyFileSystem::Step& step) {
                    if (step.number == at)
                        thrown.raise();
                    // Zero means no fault: the real call goes ahead.
                    return 0;
                };
                RecordingReporter reporter;
                std::vector<std::string> kept;
                const std::vector<std::string> failed =
                    TransformFiles(paths, command, keepBackup, reporter, kept, system);

                EXPECT_FALSE(ReplacementLeftIn(folder.Path()));
                // One throw can cost one file at most. None fails when the throw comes after a
                // rename, so the list may also be empty.
                EXPECT_LE(failed.size(), 1u) << "the run did not go on";
                std::vector<std::string> backups;
                for (const std::string& path : paths) {
                    const std::string now = ReadBytes(path);
                    const bool isFailed = std::find(failed.begin(), failed.end(), path) != failed.end();
                    // The bytes found decide what else must be true, so the test needs no
                    // knowledge of which call number belongs to which step.
                    if (now == kOld) {
                        // Thrown before the rename: whole, reported with the reason, no backup.
                        EXPECT_TRUE(isFailed) << path;
                        EXPECT_TRUE(Mentions(reporter.texts, path + ": " + thrown.reason))
                            << ::testing::PrintToString(reporter.texts);
                        EXPECT_FALSE(Exists(path + ".bak")) << path;
                    } else {
                        // Thrown after the rename (or not in this file): rewritten.
                        EXPECT_EQ(now, kNew) << path;
                        // Once the new bytes hold the name the file counts as done, even if a
                        // later step threw.
                        EXPECT_FALSE(isFailed) << path;
                        EXPECT_EQ(Exists(path + ".bak"), keepBackup) << path;
                        if (keepBackup) {
                            EXPECT_EQ(ReadBytes(path + ".bak"), kOld) << path;
                            backups.push_back(path + ".bak");
                        }
                    }
                }
                // Collected in the order of the paths, so this checks the order of the kept
                // backups too, and that none is listed for a file left old.
                EXPECT_EQ(kept, backups);
            }
        }
    }
}

}  // namespace
