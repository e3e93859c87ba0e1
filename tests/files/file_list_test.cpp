#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_list.h"
#include "files/path_text.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"

namespace {

TEST(AbsolutePath, ResolvesDotsByText)
{
    const struct {
        const char* path;
        const char* expected;
    } rows[] = {
        {"f.txt", "/base/dir/f.txt"},
        {"./sub/../f.txt", "/base/dir/f.txt"},
        {"../up.txt", "/base/up.txt"},
        {"a//b/./c", "/base/dir/a/b/c"},
        {"/abs/./x/../y", "/abs/y"},
        {"/../../z", "/z"},
        {" lead", "/base/dir/ lead"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AbsolutePath(row.path, "/base/dir"), row.expected) << row.path;
}

// Each test may change the working directory; it is put back afterwards.
class FileListTest : public testing::Test {
protected:
    void SetUp() override { startDirectory = CurrentDirectory(); }
    void TearDown() override { ASSERT_EQ(chdir(startDirectory.c_str()), 0); }

    ScratchFolder folder;
    RecordingReporter reporter;
    std::vector<std::string> paths{"stale entry"};
    std::string startDirectory;
};

TEST_F(FileListTest, TakesEachLineAsAPathFromTheListsDirectory)
{
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder / "sub/lists").c_str(), 0700), 0);
    for (const char* name : {"a.txt", "sub/b.txt", " c.txt"})
        WriteBytes(folder / name, "x");
    WriteBytes(folder / "sub/lists/list.txt",
               "../../a.txt\r\n\n../b.txt\r" + folder / "a.txt" + "\n ../../c.txt\n../../ c.txt\nmissing.txt\n"
               "./../lists/../b.txt");

    ASSERT_EQ(ReadFileListPaths(folder / "sub/lists/list.txt", paths, reporter), FileListStatus::Read);
    const std::string base = CurrentDirectory();
    EXPECT_EQ(base.substr(base.size() - 10), "/sub/lists");
    const std::string root = base.substr(0, base.size() - 10);
    EXPECT_EQ(paths, (std::vector<std::string>{root + "/a.txt", root + "/sub/b.txt", folder / "a.txt",
                                               root + "/ c.txt", root + "/sub/b.txt"}));
    EXPECT_EQ(reporter.texts, (std::vector<std::string>{"The source file  ../../c.txt does not exist.",
                                                        "The source file missing.txt does not exist."}));
}

TEST_F(FileListTest, ARelativeListPathIsReadFromWhereItWasGiven)
{
    ASSERT_EQ(mkdir((folder / "lists").c_str(), 0700), 0);
    WriteBytes(folder / "lists/f.txt", "x");
    WriteBytes(folder / "lists/list", "f.txt");
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);

    ASSERT_EQ(ReadFileListPaths("lists/list", paths, reporter), FileListStatus::Read);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], CurrentDirectory() + "/f.txt");
    EXPECT_TRUE(reporter.texts.empty());
}

TEST_F(FileListTest, TellsAnEmptyListFromAnUnreadableOne)
{
    WriteBytes(folder / "empty", "");
    EXPECT_EQ(ReadFileListPaths(folder / "empty", paths, reporter), FileListStatus::Empty);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(reporter.texts.empty());

    WriteBytes(folder / "blank", "\n\r\n\r");
    EXPECT_EQ(ReadFileListPaths(folder / "blank", paths, reporter), FileListStatus::Read);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(reporter.texts.empty());

    for (const std::string& list : {folder / "missing", folder.Path()}) {
        reporter.texts.clear();
        EXPECT_EQ(ReadFileListPaths(list, paths, reporter), FileListStatus::Unreadable) << list;
        EXPECT_EQ(reporter.texts, std::vector<std::string>{"Can't open file " + list + "."});
    }
}

TEST_F(FileListTest, ADirectoryEntryIsNoFile)
{
    ASSERT_EQ(mkdir((folder / "dir").c_str(), 0700), 0);
    WriteBytes(folder / "list", "dir\n");
    EXPECT_EQ(ReadFileListPaths(folder / "list", paths, reporter), FileListStatus::Read);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(reporter.texts, std::vector<std::string>{"The source file dir does not exist."});
}

}  // namespace
