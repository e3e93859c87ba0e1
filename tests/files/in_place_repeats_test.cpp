// A run rewrites each file once, however many names lead to it.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_identity.h"
#include "files/in_place_rewrite.h"
#include "files/path_text.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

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
            ASSERT_EQ(symlink("..", "dir/up"), 0);
            WriteBytes("a.txt", "a=1\n");
            ASSERT_EQ(symlink("a.txt", "link"), 0);
            ASSERT_EQ(link("a.txt", "hard"), 0);
            WriteBytes("b.txt", "b\n");

            Command command;
            ASSERT_TRUE(command.Parse("[C]: [T]"));
            RecordingReporter reporter;
            RewriteRun run(command, keepBackups);
            EXPECT_EQ(run.Rewrite("a.txt", reporter), RewriteRun::Result::Rewritten);
            EXPECT_EQ(run.Rewrite(other, reporter), RewriteRun::Result::Repeated);
            EXPECT_EQ(run.Rewrite("b.txt", reporter), RewriteRun::Result::Rewritten);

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
    EXPECT_TRUE(TransformFiles({folder / "l", folder / "t"}, command, false, reporter, kept).empty());
    EXPECT_EQ(ReadBytes(folder / "t"), "<x>\n");
    EXPECT_EQ(reporter.texts, std::vector<std::string>{RepeatedFileText(folder / "t", folder / "l")});
}

// Names are compared by the file they reach, exactly and case by case.
TEST(EarlierNamesOf, FindsTheFirstNameOfEachFile)
{
    ScratchFolder folder;
    WriteBytes(folder / "a.txt", "a");
    WriteBytes(folder / "A.TXT", "A");
    ASSERT_EQ(symlink("a.txt", (folder / "l").c_str()), 0);
    const std::vector<std::string> paths = {folder / "a.txt", folder / "A.TXT", folder / "./a.txt", folder / "l",
                                            folder / "none", folder / "none", folder / "A.TXT"};
    const std::vector<std::string> expected = {"", "", folder / "a.txt", folder / "a.txt", "", folder / "none",
                                               folder / "A.TXT"};
    EXPECT_EQ(EarlierNamesOf(paths), expected);
}

}  // namespace
