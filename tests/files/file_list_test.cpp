/*
 * Tests how ReadListFile turns a text file of paths into resolved paths, a status and the folder
 * of the list. Each test builds real files, links and FIFOs in a scratch folder, writes a list and
 * compares the returned paths with the messages gathered by the reporter. Lines that name no
 * regular file are reported and skipped, while a list that cannot be used gives a status of its
 * own.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_list.h"
#include "files/path_text.h"
#include "files/recording_reporter.h"
#include "files/regular_file.h"
#include "files/scratch_folder.h"

namespace {

// Goes back to the starting directory after each test, because a test may move into its scratch
// folder. TearDown runs before the members are destroyed, so the process has left the folder by
// then.
class FileListTest : public testing::Test {
protected:
    void SetUp() override { startDirectory = CurrentDirectory(); }
    void TearDown() override { ASSERT_EQ(chdir(startDirectory.c_str()), 0); }

    ScratchFolder folder;
    RecordingReporter reporter;
    std::string startDirectory;
};

TEST_F(FileListTest, TakesEachLineAsAPathFromTheListsDirectory)
{
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder / "sub/lists").c_str(), 0700), 0);
    for (const char* name : {"a.txt", "sub/b.txt", " c.txt"})
        WriteBytes(folder / name, "x");
    // Mixes "\r\n", "\n" and a lone "\r" as line ends, has a blank line, and ends without a line
    // end. Spaces belong to the name: " ../../c.txt" looks for a folder called " .." and fails,
    // while "../../ c.txt" finds the file " c.txt".
    WriteBytes(folder / "sub/lists/list.txt",
               "../../a.txt\r\n\n../b.txt\r" + folder / "a.txt" + "\n ../../c.txt\n../../ c.txt\nmissing.txt\n"
               "./../lists/../b.txt");

    const FileList list = ReadListFile(folder / "sub/lists/list.txt", reporter);
    ASSERT_EQ(list.status, FileListStatus::Read);
    EXPECT_EQ(list.folder, folder / "sub/lists");
    // The order of the list is kept and so are duplicates: a.txt and sub/b.txt are each named
    // twice, by different spellings, and appear twice.
    EXPECT_EQ(list.paths, (std::vector<std::string>{folder / "a.txt", folder / "sub/b.txt", folder / "a.txt",
                                                    folder / " c.txt", folder / "sub/b.txt"}));
    // The message quotes the line as written, not the resolved path, which is why two spaces stand
    // before "../../c.txt".
    EXPECT_EQ(reporter.texts, (std::vector<std::string>{"The source file  ../../c.txt does not exist.",
                                                        "The source file missing.txt does not exist."}));
    EXPECT_EQ(CurrentDirectory(), startDirectory) << "reading moved the working directory";
}

TEST_F(FileListTest, ARelativeListPathIsReadFromWhereItWasGiven)
{
    ASSERT_EQ(mkdir((folder / "lists").c_str(), 0700), 0);
    WriteBytes(folder / "lists/f.txt", "x");
    WriteBytes(folder / "lists/list", "f.txt");
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);

    // The entry "f.txt" is looked up beside the list and not in the working directory, and both
    // the folder and the path come back absolute although the list was given relatively.
    const FileList list = ReadListFile("lists/list", reporter);
    ASSERT_EQ(list.status, FileListStatus::Read);
    EXPECT_EQ(list.folder, folder / "lists");
    EXPECT_EQ(list.paths, std::vector<std::string>{folder / "lists/f.txt"});
    EXPECT_TRUE(reporter.texts.empty());
}

// A line means what the system makes of it: ".." after a link leaves the
// link's target, a trailing "/" asks for a directory, and only a regular
// file counts.
TEST_F(FileListTest, LinesAreResolvedThroughTheFileSystem)
{
    for (const char* name : {"sub", "other", "other/deeper", "dir"})
        ASSERT_EQ(mkdir((folder / name).c_str(), 0700), 0);
    // The link leads to other/deeper, so sub/lnk/.. is other. An o2.txt exists in both sub and
    // other, so shortening the path as text would quietly pick sub/o2.txt, the wrong one.
    ASSERT_EQ(symlink("../other/deeper", (folder / "sub/lnk").c_str()), 0);
    for (const char* name : {"sub/o2.txt", "other/o2.txt", "a.txt"})
        WriteBytes(folder / name, name);
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    const struct {
        const char* line;
        std::string path;  // empty: a missing file
    } rows[] = {
        {"sub/lnk/../o2.txt", folder / "other/o2.txt"},
        {"sub/./o2.txt", folder / "sub/o2.txt"},
        {"a.txt", folder / "a.txt"},
        {"a.txt/", ""},
        {"a.txt/.", ""},
        {"dir", ""},
        {"fifo", ""},
        {"/dev/zero", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        WriteBytes(folder / "list", std::string(row.line) + "\n");
        // The reporter is shared by all rows, so texts of an earlier row would otherwise count
        // against this one.
        reporter.texts.clear();
        const FileList list = ReadListFile(folder / "list", reporter);
        ASSERT_EQ(list.status, FileListStatus::Read);
        if (row.path.empty()) {
            EXPECT_TRUE(list.paths.empty());
            EXPECT_EQ(reporter.texts, std::vector<std::string>{"The source file " + std::string(row.line) +
                                                               " does not exist."});
        } else {
            EXPECT_EQ(list.paths, std::vector<std::string>{row.path});
            EXPECT_TRUE(reporter.texts.empty());
        }
    }
}

TEST_F(FileListTest, TellsAnEmptyListFromAnUnreadableOne)
{
    WriteBytes(folder / "empty", "");
    FileList list = ReadListFile(folder / "empty", reporter);
    EXPECT_EQ(list.status, FileListStatus::Empty);
    EXPECT_TRUE(list.paths.empty());
    EXPECT_TRUE(reporter.texts.empty());

    // Only a list of zero bytes is Empty. One holding nothing but line ends was read successfully
    // and merely names no paths.
    WriteBytes(folder / "blank", "\n\r\n\r");
    list = ReadListFile(folder / "blank", reporter);
    EXPECT_EQ(list.status, FileListStatus::Read);
    EXPECT_TRUE(list.paths.empty());
    EXPECT_TRUE(reporter.texts.empty());
}

// A FIFO or a device as the list is refused at once: nothing blocks and
// nothing is read. The folder to move to is given all the same.
TEST_F(FileListTest, AListThatIsNoRegularFileIsRefusedWithoutReading)
{
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    // The expected folder is the part of the list's path before its last name, even for a list
    // that is missing. When the scratch folder itself is given as the list, that is its parent.
    const struct {
        std::string list;
        std::string reason;
        std::string folder;
    } rows[] = {
        {folder / "missing", "No such file or directory", folder.Path()},
        {folder.Path(), kNotARegularFile, DirectoryPart(folder.Path())},
        {folder / "fifo", kNotARegularFile, folder.Path()},
        {"/dev/zero", kNotARegularFile, "/dev"},
    };
    for (const auto& row : rows) {
        reporter.texts.clear();
        const FileList list = ReadListFile(row.list, reporter);
        EXPECT_EQ(list.status, FileListStatus::Unreadable) << row.list;
        EXPECT_EQ(list.folder, row.folder);
        EXPECT_EQ(reporter.texts, std::vector<std::string>{"Can't open file " + row.list + ": " + row.reason + "."});
    }
}

}  // namespace
