// Another user who owns the directory may change its entries at any moment.
// Whatever is swapped in between any two steps of a rewrite, nothing but the
// file that was opened is read or written, and its bytes stay whole in it,
// in its backup or wherever the swapper moved it.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/faulty_file_system.h"
#include "files/in_place_rewrite.h"
#include "files/path_text.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

const std::string kOld = "old bytes\n";
const std::string kNew = "<OLD BYTES>\n";
const std::string kSecret = "secret\n";
const std::string kOther = "other\n";
const std::string kNewOther = "<OTHER>\n";
const std::string kTaken = "taken\n";

// Moves whatever is named f.txt out of the way (to "moved<n>"), when there is something.
void MoveAway(int number)
{
    (void)!rename("f.txt", ("moved" + std::to_string(number)).c_str());
}

struct Swap {
    const char* name;
    std::function<void(int number)> act;
};

const Swap kSwaps[] = {
    {"file to a link to a secret",
     [](int number) {
         MoveAway(number);
         (void)!symlink("../secret", "f.txt");
     }},
    {"file to another file",
     [](int number) {
         MoveAway(number);
         if (!Exists("f.txt"))
             WriteBytes("f.txt", kOther);
     }},
    {"backup name appearing",
     [](int) {
         if (!Exists("f.txt.bak"))
             WriteBytes("f.txt.bak", kTaken);
     }},
};

std::vector<std::string> RegularFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    while (dirent* entry = readdir(directory)) {
        struct stat info;
        const std::string name = entry->d_name;
        if (lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            names.push_back(name);
    }
    closedir(directory);
    return names;
}

class InPlaceSwapsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(command.Parse("<[U][T]>"));
        startDirectory = CurrentDirectory();
    }
    void TearDown() override { ASSERT_EQ(chdir(startDirectory.c_str()), 0); }

    // Rewrites dir/f.txt, with `swap` done before the call numbered `at`
    // (never, when `at` is negative); returns how many calls were made and
    // sets `opening` to the number of the call that opens the file to read.
    int RewriteWithSwap(const ScratchFolder& folder, const Swap* swap, int at, bool keepBackup,
                        RecordingReporter& reporter, int& opening)
    {
        EXPECT_EQ(mkdir((folder / "dir").c_str(), 0700), 0);
        WriteBytes(folder / "secret", kSecret);
        WriteBytes(folder / "dir/f.txt", kOld);
        EXPECT_EQ(chdir((folder / "dir").c_str()), 0);
        FaultyFileSystem system;
        system.before = [&](const FaultyFileSystem::Step& step) {
            if (step.call == FaultyFileSystem::Call::Open && step.name == "f.txt" && opening < 0)
                opening = step.number;
            if (swap && step.number == at)
                swap->act(step.number);
            return 0;
        };
        std::vector<std::string> kept;
        TransformFile(folder / "dir/f.txt", command, keepBackup, reporter, kept, system);
        return system.calls;
    }

    Command command;
    std::string startDirectory;
};

TEST_F(InPlaceSwapsTest, ASwapBetweenAnyTwoStepsLosesAndLeaksNothing)
{
    int steps = 0;
    int opening = -1;
    {
        ScratchFolder folder;
        RecordingReporter reporter;
        steps = RewriteWithSwap(folder, nullptr, -1, true, reporter, opening);
        ASSERT_EQ(ReadBytes(folder / "dir/f.txt"), kNew);
        ASSERT_GT(steps, 8);
        ASSERT_GT(opening, 0);
    }
    for (const Swap& swap : kSwaps) {
        for (bool keepBackup : {true, false}) {
            // Before the first look at the name (call 0) a swap is no race:
            // the name then simply names the swapped-in file or link.
            for (int at = 1; at <= steps; ++at) {
                SCOPED_TRACE(std::string(swap.name) + (keepBackup ? ", backup kept" : ", backup deleted") +
                             ", before call " + std::to_string(at));
                ScratchFolder folder;
                RecordingReporter reporter;
                int unused = -1;
                RewriteWithSwap(folder, &swap, at, keepBackup, reporter, unused);
                // Up to the opening, a file swapped in is the one opened, and rewritten.
                const bool otherOpened = at <= opening;
                ASSERT_EQ(chdir(startDirectory.c_str()), 0);

                EXPECT_EQ(ReadBytes(folder / "secret"), kSecret);
                bool oldWhole = false;
                bool newWhole = false;
                for (const std::string& name : RegularFilesIn(folder / "dir")) {
                    const std::string bytes = ReadBytes(folder / ("dir/" + name));
                    oldWhole = oldWhole || bytes == kOld;
                    newWhole = newWhole || (bytes == kNew && name != "f.txt.bak");
                    // Only what was opened is transformed; nothing else is read or cut short.
                    EXPECT_TRUE(bytes == kOld || bytes == kNew || bytes == kOther || bytes == kTaken ||
                                (otherOpened && bytes == kNewOther))
                        << name << " holds " << bytes;
                }
                EXPECT_TRUE(oldWhole || (newWhole && !keepBackup)) << "the old bytes are lost";
            }
        }
    }
}

}  // namespace
