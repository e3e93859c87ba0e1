#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "files/backup_restore.h"
#include "files/faulty_file_system.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"

namespace {

using Call = FaultyFileSystem::Call;

// Thrown before a call to stand for the process killed there: the restore
// makes no further step, as a killed one would not.
struct Killed {};

ino_t InodeOf(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// f holds "new", its backup f.bak "old", as a run in place left them.
struct Rewritten {
    Rewritten() : file(folder / "f"), backup(file + ".bak"), displaced(DisplacedPathFor(file))
    {
        WriteBytes(backup, "old");
        WriteBytes(file, "new");
        backupInode = InodeOf(backup);
        StampOf(file, stamp);
    }
    // Exactly restored: the backup itself under the file's name, and nothing left beside it.
    void ExpectRestored(const std::string& label) const
    {
        EXPECT_EQ(ReadBytes(file), "old") << label;
        EXPECT_EQ(InodeOf(file), backupInode) << label;
        EXPECT_FALSE(Exists(backup)) << label;
        EXPECT_FALSE(Exists(displaced)) << label;
    }
    void ExpectWhole(const std::string& label) const
    {
        const std::string now = ReadBytes(file);
        EXPECT_TRUE(now == "old" || now == "new") << label << ": " << now;
    }

    ScratchFolder folder;
    const std::string file, backup, displaced;
    ino_t backupInode = 0;
    WrittenStamp stamp;
};

// A restore killed before its call number `at` (from 0); false when it ran
// to its end first, with `outcome` what it gave.
bool KilledAt(const Rewritten& files, const WrittenStamp* expected, int at, RestoreOutcome& outcome)
{
    FaultyFileSystem system;
    system.before = [at](const FaultyFileSystem::Step& step) -> int {
        if (step.number == at)
            throw Killed{};
        return 0;
    };
    RecordingReporter reporter;
    try {
        outcome = RestoreBackup(files.file, expected, reporter, system);
        return false;
    } catch (const Killed&) {
        return true;
    }
}

// Killed at any step, and its retry killed again at any step, the restore is
// finished by the next one: never undone, never the old content lost. With
// the stamp of what the run wrote (the window's Undo) as without (lnw --restore).
TEST(RestoreBackup, AKillAtAnyStepIsFinishedByTheNextRestore)
{
    for (const bool stamped : {false, true}) {
        bool firstRanToItsEnd = false;
        for (int first = 0; !firstRanToItsEnd && first < 64; ++first) {
            bool secondRanToItsEnd = false;
            for (int second = 0; !secondRanToItsEnd && second < 64; ++second) {
                const std::string label = std::string(stamped ? "stamped, " : "") + "killed before call " +
                                          std::to_string(first) + ", then before call " + std::to_string(second);
                Rewritten files;
                const WrittenStamp* expected = stamped ? &files.stamp : nullptr;
                RestoreOutcome outcome = RestoreOutcome::Failed;
                if (!KilledAt(files, expected, first, outcome)) {
                    firstRanToItsEnd = true;
                    EXPECT_EQ(outcome, RestoreOutcome::Restored) << label;
                    files.ExpectRestored(label);
                    break;
                }
                files.ExpectWhole(label);
                if (!KilledAt(files, expected, second, outcome)) {
                    secondRanToItsEnd = true;
                    EXPECT_EQ(outcome, RestoreOutcome::Restored) << label;
                } else {
                    files.ExpectWhole(label);
                    RecordingReporter reporter;
                    EXPECT_EQ(RestoreBackup(files.file, expected, reporter), RestoreOutcome::Restored) << label;
                    EXPECT_EQ(reporter.texts, std::vector<std::string>{}) << label;
                }
                files.ExpectRestored(label);
            }
            EXPECT_TRUE(secondRanToItsEnd || firstRanToItsEnd) << "a retry never ends";
        }
        EXPECT_TRUE(firstRanToItsEnd) << "a restore never ends";
    }
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A step that fails leaves the file whole and fails the restore, reported;
// the next restore finishes it. A file system without hard links or without
// the exchange gets one rename instead.
TEST(RestoreBackup, AFailedStepFailsTheRestoreAndTheNextFinishesIt)
{
    const struct {
        const char* name;
        Call call;
        const char* nameEnd;  // of the name the failing call concerns
        int error;
        RestoreOutcome outcome;
        const char* warning;  // "%" stands for f's path
    } rows[] = {
        {"second name refused", Call::Link, ".bak", EIO, RestoreOutcome::Failed,
         "Can't restore % from %.bak: Input/output error."},
        {"no hard links", Call::Link, ".bak", EPERM, RestoreOutcome::Restored, ""},
        {"exchange refused", Call::Exchange, ".lnw-displaced", EIO, RestoreOutcome::Failed,
         "Can't restore % from %.bak: Input/output error."},
        {"no exchange", Call::Exchange, ".lnw-displaced", EINVAL, RestoreOutcome::Restored, ""},
        {"displaced not deleted", Call::Unlink, ".lnw-displaced", EIO, RestoreOutcome::Failed,
         "Can't delete file %.lnw-displaced: Input/output error."},
        {"backup not deleted", Call::Unlink, ".bak", EIO, RestoreOutcome::Failed,
         "Can't delete file %.bak: Input/output error."},
    };
    for (const auto& row : rows) {
        Rewritten files;
        FaultyFileSystem system;
        system.before = FailOnce([&](const FaultyFileSystem::Step& step) {
            return step.call == row.call && EndsWith(step.name, row.nameEnd);
        }, row.error);
        RecordingReporter reporter;
        EXPECT_EQ(RestoreBackup(files.file, nullptr, reporter, system), row.outcome) << row.name;
        std::string warning = row.warning;
        for (std::size_t at; (at = warning.find('%')) != std::string::npos;)
            warning.replace(at, 1, files.file);
        EXPECT_EQ(reporter.texts, warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{warning})
            << row.name;
        files.ExpectWhole(row.name);
        if (row.outcome == RestoreOutcome::Failed) {
            RecordingReporter retry;
            EXPECT_EQ(RestoreBackup(files.file, nullptr, retry), RestoreOutcome::Restored) << row.name;
        }
        files.ExpectRestored(row.name);
    }
}

// A file that is no second name of the backup, under the name the restore
// gives what it displaces, is never deleted: the restore refuses.
TEST(RestoreBackup, LeavesAForeignFileUnderTheDisplacedName)
{
    Rewritten files;
    WriteBytes(files.displaced, "mine");
    RecordingReporter reporter;
    EXPECT_EQ(RestoreBackup(files.file, nullptr, reporter), RestoreOutcome::Failed);
    EXPECT_EQ(reporter.texts, std::vector<std::string>{"Can't restore " + files.file + " from " + files.backup + ": " +
                                                       files.displaced + " is in the way."});
    EXPECT_EQ(ReadBytes(files.file), "new");
    EXPECT_EQ(ReadBytes(files.backup), "old");
    EXPECT_EQ(ReadBytes(files.displaced), "mine");
}

}  // namespace
