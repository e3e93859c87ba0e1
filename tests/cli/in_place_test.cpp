/*
 * Runs lnw with -i on small files in a scratch folder and compares exit status, standard error and
 * the bytes left on disk, including the .bak files that hold the old contents. Expected messages
 * are matched whole, so their wording, their order and the counts in the closing summary are all
 * fixed here. A run exits 0 when it succeeds, 1 when a file or list could not be handled, and 2
 * for wrong usage or a command that does not parse. Paths are given either in full or relative to
 * the folder passed as the working directory.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/run_lnw.h"

namespace {

// The tail of the message after the backup's name, hence the leading space. It ends its own line,
// so the next "lnw: " can follow directly.
const std::string kBackupTaken =
    " already exists.\nThis program uses the same name, so please rename or move your file,\n"
    "so the program can continue.\n";

TEST(LnwInPlace, RewritesFilesAndKeepsTheirBackups)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "x\r\ny");
    WriteBytes(folder / "b", "");
    // The counter and brackets go inside the line end: "x\r\n" becomes "1<x>\r\n", and "y", which
    // has no line end, becomes "2<y>" without gaining one.
    const LnwRun run = RunLnw({"-i", "[C]<[T]>", folder / "a", folder / "b"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "lnw: 1 file rewritten, 1 unchanged.\n");
    EXPECT_EQ(ReadBytes(folder / "a"), "1<x>\r\n2<y>");
    EXPECT_EQ(ReadBytes(folder / "a.bak"), "x\r\ny");
    // An empty file has no line for the command to change: it is left as it is.
    EXPECT_EQ(ReadBytes(folder / "b"), "");
    EXPECT_FALSE(Exists(folder / "b.bak"));

    // This run depends on the a.bak left by the first one. Had it gone ahead, a would hold "1<X>"
    // and a.bak the already rewritten text, losing the original.
    const LnwRun again = RunLnw({"-i", "[U][T]", folder / "a"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "lnw: The file " + folder / "a.bak" + kBackupTaken + "lnw: These files couldn't be processed:\n" +
                             folder / "a" + "\nlnw: 0 files rewritten, 1 failed.\n");
    EXPECT_EQ(ReadBytes(folder / "a"), "1<x>\r\n2<y>");
    EXPECT_EQ(ReadBytes(folder / "a.bak"), "x\r\ny");
}

// A second run over files whose backups an earlier run kept: as asked, the
// old backups are deleted first (each named) or those files are left out
// (each named, and counted).
TEST(LnwInPlace, OldBackupsAreReplacedOrTheirFilesLeftOutAsAsked)
{
    // The folder's path is known only inside the loop, so {a} stands for the full path of file a
    // in the expected messages.
    const struct {
        const char* option;
        std::string a, aBackup, err;
    } rows[] = {
        {"--replace-old-backups", "X\n", "x\n", "lnw: Deleted the old backup {a}.bak.\nlnw: 2 files rewritten, 0 unchanged.\n"},
        {"--skip-backed-up", "x\n", "old\n",
         "lnw: Left out {a}: its backup {a}.bak is there already.\nlnw: 1 file rewritten, 0 unchanged, 1 left out.\n"},
    };
    for (const auto& row : rows) {
        ScratchFolder folder;
        WriteBytes(folder / "a", "x\n");
        WriteBytes(folder / "a.bak", "old\n");
        WriteBytes(folder / "b", "y\n");
        // Only a has an old backup. File b must be rewritten under both options, which shows that
        // leaving out a does not stop the run.
        const LnwRun run = RunLnw({"-i", row.option, "[U][T]", folder / "a", folder / "b"});
        std::string err = row.err;
        // Each search starts again from the front, so the loop ends only because the inserted path
        // does not itself contain {a}.
        for (std::size_t at; (at = err.find("{a}")) != std::string::npos;)
            err.replace(at, 3, folder / "a");
        EXPECT_EQ(run.status, 0) << row.option;
        EXPECT_EQ(run.err, err) << row.option;
        EXPECT_EQ(ReadBytes(folder / "a"), row.a) << row.option;
        EXPECT_EQ(ReadBytes(folder / "a.bak"), row.aBackup) << row.option;
        EXPECT_EQ(ReadBytes(folder / "b"), "Y\n") << row.option;
    }
}

TEST(LnwInPlace, OldBackupOptionsNeedInPlaceAndExcludeEachOther)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "x\n");
    // The first two rows lack -i; the third has it but gives both options at once.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--replace-old-backups", "[T]", folder / "a"},
          std::vector<std::string>{"--skip-backed-up", "[T]", folder / "a"},
          std::vector<std::string>{"-i", "--skip-backed-up", "--replace-old-backups", "[T]", folder / "a"}}) {
        const LnwRun run = RunLnw(arguments);
        EXPECT_EQ(run.status, 2) << arguments[0];
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(Exists(folder / "a.bak"));
}

TEST(LnwInPlace, DeleteBackupsLeavesNoneAlsoForARelativeName)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "k=v\n");
    // On "k=v" the first part gives "v". The second finds no ':' and, under --no-keep-lines, adds
    // nothing, so the line becomes "v|".
    const LnwRun run = RunLnw({"-i", "--no-keep-lines", "--delete-backups", "[A;=]|[B;:]", "a"}, "", folder.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadBytes(folder / "a"), "v|\n");
    EXPECT_FALSE(Exists(folder / "a.bak"));
}

TEST(LnwInPlace, TwoOfFiveFailing)
{
    ScratchFolder folder;
    std::vector<std::string> arguments = {"-i", "[T]!"};
    for (const char* name : {"1", "2", "3", "4", "5"}) {
        arguments.push_back(folder / name);
        WriteBytes(folder / name, name);
    }
    WriteBytes(folder / "2.bak", "taken");
    // Index 5 is the fourth file, after "-i" and the command at 0 and 1. File 4 stays on disk but
    // is no longer named, leaving 1, 3 and 5 to succeed.
    arguments[5] = folder / "gone";

    const LnwRun run = RunLnw(arguments);
    EXPECT_EQ(run.status, 1);
    // Each failure is reported in argument order as it is met, then the failed names are listed
    // together before the summary.
    EXPECT_EQ(run.err, "lnw: The file " + folder / "2.bak" + kBackupTaken + "lnw: The source file " + folder / "gone" +
                           " does not exist.\nlnw: These files couldn't be processed:\n" + folder / "2" + "\n" +
                           folder / "gone" + "\nlnw: 3 files rewritten, 2 failed.\n");
    for (const char* name : {"1", "3", "5"})
        EXPECT_EQ(ReadBytes(folder / name), std::string(name) + "!");
    EXPECT_EQ(ReadBytes(folder / "2"), "2");
}

TEST(LnwInPlace, ASyntaxErrorTouchesNothing)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "x\n");
    const LnwRun run = RunLnw({"-i", "[X]", folder / "a"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "lnw: Syntax error. Unable to continue.\n[X]\n ^ unknown letter 'X' (character 2)\n");
    EXPECT_EQ(ReadBytes(folder / "a"), "x\n");
    EXPECT_FALSE(Exists(folder / "a.bak"));
}

TEST(LnwInPlace, RewritesTheFilesOfAList)
{
    ScratchFolder folder;
    ASSERT_EQ(mkdir((folder / "d").c_str(), 0700), 0);
    WriteBytes(folder / "d/a", "a\n");
    WriteBytes(folder / "b", "b\n");
    // The entries end in CR LF, CR and LF, and the empty one is passed over without a message.
    // Names count from the list's own folder, not the working directory: "a" is d/a and "../b" is
    // b.
    WriteBytes(folder / "d/list", "a\r\n\r\n../b\rnone\n");
    // A relative list path works from any working directory.
    const LnwRun run = RunLnw({"-i", "--delete-backups", "--list", "d/list", "<[T]>"}, "", folder.Path());
    EXPECT_EQ(run.status, 1);
    // The entry that names no file is counted and listed with the failed files.
    EXPECT_EQ(run.err, "lnw: The source file none does not exist.\nlnw: These files couldn't be processed:\nnone\n"
                       "lnw: 2 files rewritten, 1 failed.\n");
    EXPECT_EQ(ReadBytes(folder / "d/a"), "<a>\n");
    EXPECT_EQ(ReadBytes(folder / "b"), "<b>\n");
}

TEST(LnwInPlace, AnEmptyOrUnreadableListDoesNothing)
{
    ScratchFolder folder;
    WriteBytes(folder / "empty", "");
    const LnwRun empty = RunLnw({"-i", "--list", folder / "empty", "[T]"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "lnw: The file " + folder / "empty" + " is empty.\n");

    const LnwRun missing = RunLnw({"-i", "--list=" + folder / "none", "[T]"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "lnw: Can't open file " + folder / "none" + ": No such file or directory.\n");
}

// Naming a file and its backup name in one run rewrites neither backup.
TEST(LnwInPlace, AFileAndItsBackupNameTogether)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "x\n");
    const LnwRun run = RunLnw({"-i", "Line [C]: [T]", "a", "a.bak"}, "", folder.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lnw: The file \"a.bak\" is the backup of \"a\" in this run; it is left alone.\n"
                       "lnw: 1 file rewritten, 0 unchanged.\n");
    EXPECT_EQ(ReadBytes(folder / "a"), "Line 1: x\n");
    EXPECT_EQ(ReadBytes(folder / "a.bak"), "x\n");
    EXPECT_FALSE(Exists(folder / "a.bak.bak"));
}

// A file the command leaves as it is stays the very same file: same inode,
// same modification time, no backup; the summary counts it.
TEST(LnwInPlace, UnchangedFilesAreNotWritten)
{
    ScratchFolder folder;
    WriteBytes(folder / "same", "lower\ncase\n");
    WriteBytes(folder / "other", "Upper\n");
    struct stat before;
    ASSERT_EQ(stat((folder / "same").c_str(), &before), 0);
    const LnwRun run = RunLnw({"-i", "-j", "2", "[L][T]", "same", "other"}, "", folder.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "lnw: 1 file rewritten, 1 unchanged.\n");
    struct stat after;
    ASSERT_EQ(stat((folder / "same").c_str(), &after), 0);
    // An equal inode rules out a new file put in the old one's place; equal times, down to the
    // nanosecond, speak against a write into the same file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(Exists(folder / "same.bak"));
    EXPECT_EQ(ReadBytes(folder / "other"), "upper\n");
    EXPECT_EQ(ReadBytes(folder / "other.bak"), "Upper\n");
}

}  // namespace
