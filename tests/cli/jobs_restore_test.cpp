/*
 * Runs the built lnw on files in scratch folders and checks its exit status, messages and file
 * contents. One test gives two equal sets of files to a run with one job and a run with four, then
 * compares what they report and write. Another rewrites a file so that a backup exists, then
 * restores from it twice. The last feeds command lines that must end with status 2.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/run_lnw.h"

namespace {

// The two runs work in folders with different names, so their messages compare equal only once the
// folder is replaced. The folder must not be empty: an empty string is found at every turn, and
// the loop would not end.
std::string WithoutFolder(std::string text, const std::string& folder)
{
    for (std::size_t at; (at = text.find(folder)) != std::string::npos;)
        text.replace(at, folder.size(), "<dir>");
    return text;
}

// Large files first, so that with several jobs later ones finish first.
std::vector<std::string> MakeFiles(const ScratchFolder& folder)
{
    std::vector<std::string> paths;
    for (int index = 0; index < 9; ++index) {
        const std::string path = folder / std::to_string(index);
        std::string text;
        for (int line = 0; line < (index < 2 ? 40000 : 3); ++line)
            text += "line " + std::to_string(line) + "\n";
        WriteBytes(path, text);
        // Files 1 and 5, one large and one small, start with their backup names already in use.
        if (index % 4 == 1)
            WriteBytes(path + ".bak", "taken");
        paths.push_back(path);
    }
    paths.push_back(folder / "missing");
    paths.push_back(paths[3]);  // named twice
    return paths;
}

TEST(LnwJobs, SeveralJobsReportExactlyAsOne)
{
    ScratchFolder one, several;
    std::vector<std::string> oneArguments = {"-i", "-j", "1", "[C] [T]"};
    std::vector<std::string> severalArguments = {"-i", "--jobs=4", "[C] [T]"};
    for (const std::string& path : MakeFiles(one))
        oneArguments.push_back(path);
    for (const std::string& path : MakeFiles(several))
        severalArguments.push_back(path);

    const LnwRun oneRun = RunLnw(oneArguments);
    const LnwRun severalRun = RunLnw(severalArguments);
    EXPECT_EQ(oneRun.status, 1);
    EXPECT_EQ(severalRun.status, oneRun.status);
    // Comparing the whole text checks the order of the messages too, whichever job finished first.
    EXPECT_EQ(WithoutFolder(severalRun.err, several.Path()), WithoutFolder(oneRun.err, one.Path()));
    EXPECT_NE(oneRun.err.find("These files couldn't be processed:"), std::string::npos) << oneRun.err;
    for (int index = 0; index < 9; ++index)
        EXPECT_EQ(ReadBytes(several / std::to_string(index)), ReadBytes(one / std::to_string(index))) << index;
}

TEST(LnwRestore, PutsBackupsBackAndRefusesAFileWithout)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "old a\n");
    WriteBytes(folder / "b", "b\n");
    // This run creates a.bak, which the restore below needs; b isn't rewritten and so has no
    // backup.
    ASSERT_EQ(RunLnw({"-i", "<[T]>", folder / "a"}).status, 0);
    ASSERT_EQ(ReadBytes(folder / "a"), "<old a>\n");

    const LnwRun run = RunLnw({"--restore", folder / "a", folder / "b"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadBytes(folder / "a"), "old a\n");
    EXPECT_FALSE(Exists(folder / "a.bak"));
    EXPECT_EQ(ReadBytes(folder / "b"), "b\n");
    EXPECT_EQ(run.err, "lnw: Can't restore " + folder / "b" + ": there is no backup " + folder / "b.bak" +
                           ".\nlnw: 1 of 2 files couldn't be restored.\n");
    EXPECT_EQ(RunLnw({"--restore", folder / "a"}).status, 1) << "the backup is used up";
}

TEST(LnwJobs, UsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-i", "-j", "0", "[T]", "f"}, {"-i", "-j"}, {"-j", "0", "[T]"}, {"--progress", "[T]"}, {"--restore"},
    };
    for (const std::vector<std::string>& arguments : cases)
        EXPECT_EQ(RunLnw(arguments).status, 2) << arguments[0] << " " << arguments.back();
}

}  // namespace
