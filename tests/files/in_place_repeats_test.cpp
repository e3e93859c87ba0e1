// A run rewrites each file once, however many names lead to it.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/backup_clashes.h"
#include "files/file_identity.h"
#include "files/in_place_rewrite.h"
#include "files/parallel_rewrite.h"
#include "files/path_text.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

// Each round puts the second name between two different files. Since b.txt comes last and must
// still be rewritten, a repeat skips one name without ending the run.
TEST(InPlaceRepeats, EveryOtherNameOfARewrittenFileIsSkippedWithAWarning)
{
    const std::string start = CurrentDirectory();
    const char* const others[] = {"a.txt", "./a.txt", "dir/../a.txt", "link", "hard", "dir/up/a.txt"};
    for (bool keepBackups : {true, false}) {
        for (const char* other : others) {
            SCOPED_TRACE(std::string(other) + (keepBackups ? ", backups kept" : ", backups deleted"));
            ScratchFolder folder;
            ASSERT_EQ(chdir(folder.Path().c_str()), 0);
            ASSERT_EQ(mkdir("dir", 0700), 0);
            // The link text is resolved from dir, so dir/up is the scratch folder itself and
            // dir/up/a.txt reaches a.txt.
            ASSERT_EQ(symlink("..", "dir/up"), 0);
            WriteBytes("a.txt", "a=1\n");
            ASSERT_EQ(symlink("a.txt", "link"), 0);
            // A hard link shares the inode but does not resolve to the path a.txt, so comparing
            // resolved paths alone would miss this repeat.
            ASSERT_EQ(link("a.txt", "hard"), 0);
            WriteBytes("b.txt", "b\n");

            Command command;
            ASSERT_TRUE(command.Parse("[C]: [T]"));
            RecordingReporter reporter;
            RewriteRun run(command, keepBackups);
            EXPECT_EQ(run.Rewrite("a.txt", reporter), RewriteRun::Result::Rewritten);
            EXPECT_EQ(run.Rewrite(other, reporter), RewriteRun::Result::Repeated);
            EXPECT_EQ(run.Rewrite("b.txt", reporter), RewriteRun::Result::Rewritten);

            // The counter prefix would expose a second pass: a.txt would then hold "1: 1: a=1".
            // b.txt gets 1 as well, so counting starts again within one run.
            EXPECT_EQ(ReadBytes("a.txt"), "1: a=1\n");
            EXPECT_EQ(ReadBytes("b.txt"), "1: b\n");
            EXPECT_EQ(Exists("a.txt.bak"), keepBackups);
            EXPECT_EQ(reporter.texts, std::vector<std::string>{RepeatedFileText(other, "a.txt")});
            ASSERT_EQ(chdir(start.c_str()), 0);
        }
    }
}

// The link is rewritten through first; the file it names is then a repeat.
TEST(InPlaceRepeats, ALinkFirstMakesItsTargetTheRepeat)
{
    ScratchFolder folder;
    WriteBytes(folder / "t", "x\n");
    ASSERT_EQ(symlink("t", (folder / "l").c_str()), 0);
    Command command;
    ASSERT_TRUE(command.Parse("<[T]>"));
    RecordingReporter reporter;
    std::vector<std::string> kept;
    // The empty result shows that a repeat is reported but not listed as a failure.
    EXPECT_TRUE(TransformFiles({folder / "l", folder / "t"}, command, false, reporter, kept).empty());
    EXPECT_EQ(ReadBytes(folder / "t"), "<x>\n");
    EXPECT_EQ(reporter.texts, std::vector<std::string>{RepeatedFileText(folder / "t", folder / "l")});
}

// Names are compared by the file they reach, exactly and case by case.
TEST(EarlierNamesOf, FindsTheFirstNameOfEachFile)
{
    ScratchFolder folder;
    WriteBytes(folder / "a.txt", "a");
    // This needs a file system that tells case apart; elsewhere the write would land in a.txt and
    // both names would reach one file.
    WriteBytes(folder / "A.TXT", "A");
    ASSERT_EQ(symlink("a.txt", (folder / "l").c_str()), 0);
    const std::vector<std::string> paths = {folder / "a.txt", folder / "A.TXT", folder / "./a.txt", folder / "l",
                                            folder / "none", folder / "none", folder / "A.TXT"};
    // Entries match paths by position: empty for the first name of a file, otherwise that first
    // name. So l is paired with a.txt, not with the nearer ./a.txt. A missing file has no identity
    // to compare, yet the second "none" is still matched by its name.
    const std::vector<std::string> expected = {"", "", folder / "a.txt", folder / "a.txt", "", folder / "none",
                                               folder / "A.TXT"};
    EXPECT_EQ(EarlierNamesOf(paths), expected);
}


// A run that keeps backups never rewrites a backup it makes, nor a file whose
// backup name another selected name takes; by name where the backup is yet
// to come, by identity where it is there.
TEST(InPlaceRepeats, NamesOfTheRunsOwnBackupsAreLeftAlone)
{
    // The order within refused matters, since the reported texts are compared as a sequence. In
    // the second row a.bak is listed before a and does not exist yet, but is refused all the same,
    // so looking back at names already handled would not be enough.
    const struct {
        const char* name;
        std::vector<std::string> selection;
        bool backupThere;  // a.bak exists before the run, holding "taken\n"
        std::vector<std::string> refused;  // "backup:<path>,<file>" or "taken:<path>,<backup>"
        std::string a;                     // what a holds afterwards
    } rows[] = {
        {"the backup to come, after its file", {"a", "a.bak"}, false, {"backup:a.bak,a"}, "1: a\n"},
        {"the backup to come, before its file", {"a.bak", "a"}, false, {"backup:a.bak,a"}, "1: a\n"},
        {"another spelling of the backup", {"a", "dir/../a.bak"}, false, {"backup:dir/../a.bak,a"}, "1: a\n"},
        {"the backup of a link's target", {"link", "a.bak"}, false, {"backup:a.bak,link"}, "1: a\n"},
        {"a backup that is there", {"a", "a.bak"}, true, {"taken:a,a.bak", "backup:a.bak,a"}, "a\n"},
        {"a hard link to a backup that is there", {"hard", "a"}, true, {"backup:hard,a", "taken:a,hard"}, "a\n"},
    };
    const std::string start = CurrentDirectory();
    for (const auto& row : rows) {
        for (bool parallel : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (parallel ? ", several workers" : ", one by one"));
            ScratchFolder folder;
            ASSERT_EQ(chdir(folder.Path().c_str()), 0);
            ASSERT_EQ(mkdir("dir", 0700), 0);
            WriteBytes("a", "a\n");
            ASSERT_EQ(symlink("a", "link"), 0);
            if (row.backupThere) {
                WriteBytes("a.bak", "taken\n");
                // The last row selects this second name of a.bak. Its spelling says nothing of a
                // backup, so only the shared inode can give it away.
                ASSERT_EQ(link("a.bak", "hard"), 0);
            }
            std::vector<std::string> expected;
            for (const std::string& refusal : row.refused) {
                // For "backup:a.bak,a" the colon is at 6 and the comma at 12, so first takes 5
                // characters from 7, "a.bak", and second is "a". The first letter, b or t, then
                // picks the message.
                const std::size_t colon = refusal.find(':'), comma = refusal.find(',');
                const std::string first = refusal.substr(colon + 1, comma - colon - 1);
                const std::string second = refusal.substr(comma + 1);
                expected.push_back(refusal[0] == 'b' ? IsBackupOfText(first, second) : BackupNameTakenText(first, second));
            }
            RecordingReporter reporter;
            if (parallel) {
                ParallelRewrite run(row.selection, {"[C]: [T]", true, true, 2, {}, {}});
                // The reporter is handed over only here, so the loop has to run until Over before
                // the texts can be compared.
                while (!run.Over())
                    run.HandOn(reporter, std::chrono::milliseconds(20));
                EXPECT_TRUE(run.Failed().empty());
                // Refused names are counted with the repeats and not with the failures: one in
                // each of the first four rows, two in each of the last two.
                EXPECT_EQ(run.Repeats(), row.refused.size());
            } else {
                Command command;
                ASSERT_TRUE(command.Parse("[C]: [T]"));
                std::vector<std::string> kept;
                EXPECT_TRUE(TransformFiles(row.selection, command, true, reporter, kept).empty());
            }
            EXPECT_EQ(reporter.texts, expected);
            EXPECT_EQ(ReadBytes("a"), row.a);
            // A new backup holds the old bytes of a, also when a was selected through link; one
            // that was there before keeps its own. An a.bak.bak would mean that the backup had
            // itself been rewritten.
            EXPECT_EQ(ReadBytes("a.bak"), row.backupThere ? "taken\n" : "a\n");
            EXPECT_FALSE(Exists("a.bak.bak"));
            ASSERT_EQ(chdir(start.c_str()), 0);
        }
    }
}

// Without backups the run makes none to clash with: FILE and FILE.bak are two files.
TEST(InPlaceRepeats, WithoutBackupsAFileAndItsBackupNameAreTwoFiles)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "a\n");
    WriteBytes(folder / "a.bak", "b\n");
    Command command;
    ASSERT_TRUE(command.Parse("<[T]>"));
    RecordingReporter reporter;
    std::vector<std::string> kept;
    // With backups off, the existing a.bak does not block a, as it would if one were to be kept.
    // The differing contents show that neither file received the other's text.
    EXPECT_TRUE(TransformFiles({folder / "a", folder / "a.bak"}, command, false, reporter, kept).empty());
    EXPECT_TRUE(reporter.texts.empty());
    EXPECT_EQ(ReadBytes(folder / "a"), "<a>\n");
    EXPECT_EQ(ReadBytes(folder / "a.bak"), "<b>\n");
}

}  // namespace
