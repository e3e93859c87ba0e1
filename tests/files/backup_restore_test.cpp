/*
 * Calls RestoreBackup on small files in a scratch folder and checks the outcome, the file, its
 * backup and the warnings reported. The table test builds each row's starting state, takes a stamp
 * of the file where the row asks for one, restores, and compares everything with the row. Two more
 * tests cover a symbolic link and a directory in the file's place.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/backup_restore.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"

namespace {

// None hands RestoreBackup a null pointer instead of a stamp. AsWritten takes the stamp of the
// file as it stands, and ChangedAfter takes it and then writes other content.
enum class Stamp { None, AsWritten, ChangedAfter };

struct RestoreCase {
    const char* name;
    const char* file;    // content of f before, or null for none
    const char* backup;  // content of f.bak, or null for none
    Stamp stamp;
    RestoreOutcome outcome;
    const char* fileAfter;    // null: no file
    const char* backupAfter;  // null: no backup
    const char* warning;      // "" for none; "%" stands for the folder
};

const RestoreCase kCases[] = {
    {"backup over the file", "new", "old", Stamp::None, RestoreOutcome::Restored, "old", nullptr, ""},
    {"file gone", nullptr, "old", Stamp::None, RestoreOutcome::Restored, "old", nullptr, ""},
    {"no backup", "new", nullptr, Stamp::None, RestoreOutcome::NoBackup, "new", nullptr,
     "Can't restore %/f: there is no backup %/f.bak."},
    {"as written", "new", "old", Stamp::AsWritten, RestoreOutcome::Restored, "old", nullptr, ""},
    {"changed after", "new", "old", Stamp::ChangedAfter, RestoreOutcome::Changed, "changed", "old",
     "The file %/f has changed since it was processed, so it was left as it is."},
};

// The folder must contain no % itself, or the loop would find it again without end.
std::string Filled(std::string text, const std::string& folder)
{
    for (std::size_t at; (at = text.find('%')) != std::string::npos;)
        text.replace(at, 1, folder);
    return text;
}

TEST(RestoreBackup, Cases)
{
    for (const RestoreCase& test : kCases) {
        ScratchFolder folder;
        const std::string file = folder / "f";
        if (test.file)
            WriteBytes(file, test.file);
        if (test.backup)
            WriteBytes(file + ".bak", test.backup);
        WrittenStamp stamp;
        if (test.stamp != Stamp::None) {
            // The stamp has to be taken before the file changes below, or it would describe the
            // changed content.
            ASSERT_TRUE(StampOf(file, stamp)) << test.name;
        }
        if (test.stamp == Stamp::ChangedAfter)
            WriteBytes(file, "changed");

        RecordingReporter reporter;
        EXPECT_EQ(RestoreBackup(file, test.stamp == Stamp::None ? nullptr : &stamp, reporter), test.outcome)
            << test.name;
        EXPECT_EQ(Exists(file), test.fileAfter != nullptr) << test.name;
        if (test.fileAfter) {
            EXPECT_EQ(ReadBytes(file), test.fileAfter) << test.name;
        }
        EXPECT_EQ(Exists(file + ".bak"), test.backupAfter != nullptr) << test.name;
        if (test.backupAfter) {
            EXPECT_EQ(ReadBytes(file + ".bak"), test.backupAfter) << test.name;
        }
        // The full list is compared, so a warning in a row that expects none fails too.
        const std::vector<std::string> expected =
            *test.warning ? std::vector<std::string>{Filled(test.warning, folder.Path())} : std::vector<std::string>{};
        EXPECT_EQ(reporter.texts, expected) << test.name;
    }
}

// The rewrite of a link went to the file it points to, so does the restore.
TEST(RestoreBackup, LinkStaysALink)
{
    ScratchFolder folder;
    WriteBytes(folder / "target", "new");
    WriteBytes(folder / "target.bak", "old");
    ASSERT_EQ(symlink((folder / "target").c_str(), (folder / "link").c_str()), 0);
    RecordingReporter reporter;
    // There is no link.bak here, so the restore has to find the backup beside the target and use
    // that one up.
    EXPECT_EQ(RestoreBackup(folder / "link", nullptr, reporter), RestoreOutcome::Restored);
    EXPECT_EQ(ReadBytes(folder / "link"), "old");
    char buffer[4096];
    // readlink succeeds only on a symbolic link, so this shows that no regular file took the
    // link's place.
    EXPECT_GT(readlink((folder / "link").c_str(), buffer, sizeof buffer), 0);
    EXPECT_FALSE(Exists(folder / "target.bak"));
}

TEST(RestoreBackup, RefusesADirectory)
{
    ScratchFolder folder;
    ASSERT_EQ(mkdir((folder / "d").c_str(), 0700), 0);
    // With a backup present, the refusal can't come from a missing one: the outcome is Failed, not
    // NoBackup, and the backup must survive.
    WriteBytes(folder / "d.bak", "old");
    RecordingReporter reporter;
    EXPECT_EQ(RestoreBackup(folder / "d", nullptr, reporter), RestoreOutcome::Failed);
    EXPECT_EQ(ReadBytes(folder / "d.bak"), "old");
    EXPECT_EQ(reporter.texts, std::vector<std::string>{"Can't restore " + folder / "d" + " from " + folder / "d.bak" + "."});
}

}  // namespace
