/*
 * Runs lnw on scratch folders and checks its diffs, statistics, file listings and folder walks by
 * exit status and exact text. The round-trip cases apply a diff with patch and git apply and
 * compare the trees with what a run in place writes. The other tests expect literal output, much
 * of it derived from kFiles and ManyLines, so a change to either table also changes expected
 * hunks, counts and listings further down.
 */
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/run_lnw.h"

namespace {

namespace fs = std::filesystem;

std::string ManyLines()
{
    std::string text;
    for (int line = 1; line <= 40; ++line)
        text += (line == 2 || line == 9 || line == 20 || line == 39 ? "k" + std::to_string(line) + "=v\n"
                                                                   : "line " + std::to_string(line) + "\n");
    return text;
}

// The entries differ in how lines end (CRLF, lone CR, no final line end), in bytes that are not
// valid UTF-8, and in having no "=" or no content at all. The first entry must stay crlf.txt,
// because the recursive test reads kFiles[0] as its original bytes.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"crlf.txt", "a=1\r\nb\r\nc=3\r\n"},
    {"nofinal.txt", "k=v\nx\nlast=1"},
    {"nofinal-same.txt", "k=v\nlast"},
    {"latin1.txt", "caf\xE9=1\nna\xEFve\n"},
    {"cr.txt", "one=1\rtwo\rthree=3\nfour\n"},
    {"many.txt", ManyLines()},
    {"single.txt", "abc"},
    {"empty.txt", ""},
    {"sub/mixed.txt", "x=1\n\n\r\n=\nfoo=\n"},
    {"sub/deep/same.txt", "nothing here\n"},
};

void MakeTree(const std::string& root)
{
    for (const auto& file : kFiles) {
        fs::create_directories(fs::path(root + "/" + file.first).parent_path());
        WriteBytes(root + "/" + file.first, file.second);
    }
}

// Gives the exit status of the command, or -1 when it did not exit normally, so that a killed
// command cannot pass for the 0 the callers ask for.
int Shell(const std::string& commandLine)
{
    const int status = std::system(commandLine.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file of `tree` with its bytes, backups left out.
std::vector<std::pair<std::string, std::string>> Contents(const std::string& tree)
{
    // Goes by the names in kFiles and not by what is in the folder, so a file that patch or lnw
    // adds to the tree does not show up in the comparison.
    std::vector<std::pair<std::string, std::string>> contents;
    for (const auto& file : kFiles)
        contents.emplace_back(file.first, ReadBytes(tree + "/" + file.first));
    return contents;
}

struct DiffCase {
    std::vector<std::string> options;  // before the command
    std::string command;
};

class LnwDiffRoundTrip : public ::testing::TestWithParam<DiffCase> {};

// The diff applied by patch -p1 and by git apply gives exactly what -i writes.
TEST_P(LnwDiffRoundTrip, PatchAndGitApplyGiveWhatInPlaceWrites)
{
    ScratchFolder folder;
    // The diff is made from the first copy, which stays as it was; the other three are changed.
    // Each lies in a folder called tree under its own parent, so that a path such as
    // a/tree/crlf.txt, stripped of a/ by -p1, names the right file from inside patch or git.
    for (const char* copy : {"tree", "patch/tree", "git/tree", "inplace/tree"})
        MakeTree(folder / copy);

    std::vector<std::string> arguments = {"--diff", "-r"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.push_back(GetParam().command);
    arguments.push_back("tree");
    const LnwRun diff = RunLnw(arguments, "", folder.Path());
    EXPECT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.err, "");
    WriteBytes(folder / "changes.diff", diff.out);

    // Reuses the arguments of the diff run, so both runs get the same options, command and tree.
    // For the --bytes case, "--diff -r --bytes [U][T] tree" becomes "-i --delete-backups -r
    // --bytes [U][T] tree". This relies on the mode being the first argument.
    arguments[0] = "-i";
    arguments.insert(arguments.begin() + 1, "--delete-backups");
    const LnwRun inPlace = RunLnw(arguments, "", folder / "inplace");
    ASSERT_EQ(inPlace.status, 0) << inPlace.err;

    ASSERT_EQ(Shell("cd '" + folder / "patch" + "' && patch -s -p1 < ../changes.diff"), 0) << diff.out;
    // Added lines may end in a carriage return, which git takes for trailing whitespace; nowarn
    // applies them without a complaint.
    ASSERT_EQ(Shell("cd '" + folder / "git" + "' && git apply --whitespace=nowarn -p1 ../changes.diff"), 0) << diff.out;
    const auto written = Contents(folder / "inplace/tree");
    // Without this a command that changes nothing would let the two comparisons below pass with an
    // empty diff.
    EXPECT_NE(written, Contents(folder / "tree"));
    EXPECT_EQ(Contents(folder / "patch/tree"), written) << diff.out;
    EXPECT_EQ(Contents(folder / "git/tree"), written) << diff.out;
    // Looked for by name, since Contents would not notice a backup left by patch.
    EXPECT_FALSE(Exists(folder / "patch/tree/sub/deep/same.txt.orig"));
}

INSTANTIATE_TEST_SUITE_P(Commands, LnwDiffRoundTrip,
                         ::testing::Values(DiffCase{{}, "[B;=]"},                      // a few lines
                                           DiffCase{{}, "Line [C]: [T]"},              // every line
                                           DiffCase{{"--no-keep-lines"}, "[A;=]"},     // empty lines, an empty file
                                           DiffCase{{"--bytes"}, "[U][T]"},
                                           DiffCase{{}, "[T]\n[T]"},                   // one line becomes two
                                           DiffCase{{}, ""}));                         // empty last lines keep a line end

TEST(LnwDiff, HunksHaveThreeLinesOfContextAndJoinWhenClose)
{
    ScratchFolder folder;
    WriteBytes(folder / "many.txt", ManyLines());
    const LnwRun run = RunLnw({"--diff", "[B;=]", "many.txt"}, "", folder.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "--- a/many.txt\n+++ b/many.txt\n"
              "@@ -1,12 +1,12 @@\n line 1\n-k2=v\n+k2\n line 3\n line 4\n line 5\n line 6\n line 7\n line 8\n"
              "-k9=v\n+k9\n line 10\n line 11\n line 12\n"
              "@@ -17,7 +17,7 @@\n line 17\n line 18\n line 19\n-k20=v\n+k20\n line 21\n line 22\n line 23\n"
              "@@ -36,5 +36,5 @@\n line 36\n line 37\n line 38\n-k39=v\n+k39\n line 40\n");
}

TEST(LnwDiff, NothingToChangeIsStatusZeroAndAProblemTwo)
{
    ScratchFolder folder;
    WriteBytes(folder / "a.txt", "a=1\n");
    fs::create_directories(folder / "dir");
    const LnwRun same = RunLnw({"--diff", "[T]", "a.txt"}, "", folder.Path());
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
    // The missing file decides the status, yet the diff of a.txt is still written.
    const LnwRun missing = RunLnw({"--diff", "[B;=]", "a.txt", "gone.txt"}, "", folder.Path());
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "lnw: The source file gone.txt does not exist.\n");
    EXPECT_NE(missing.out.find("+a\n"), std::string::npos);
    // The same file under two spellings is counted once; the second spelling is reported on
    // standard error and does not raise the status to 2.
    const LnwRun twice = RunLnw({"--diff", "--stat", "-r", "[B;=]", "a.txt", "./a.txt", "dir"}, "", folder.Path());
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.out, "a.txt | 1\n1 line changes in 1 of 1 file\n");
    EXPECT_NE(twice.err.find("./a.txt"), std::string::npos) << twice.err;
    const LnwRun folderWithoutR = RunLnw({"--diff", "[B;=]", "dir"}, "", folder.Path());
    EXPECT_EQ(folderWithoutR.status, 2);
    EXPECT_EQ(folderWithoutR.out, "");
}

TEST(LnwDiff, StatCountsEachFileAndTheTotal)
{
    ScratchFolder folder;
    MakeTree(folder / "tree");
    const LnwRun run = RunLnw({"--diff", "--stat", "-r", "[B;=]", "tree"}, "", folder.Path());
    EXPECT_EQ(run.status, 1);
    // Files without a change get no row but count in the total of 10. cr.txt has 2 because a lone
    // CR ends a line: "one=1" and "three=3" are separate lines.
    EXPECT_EQ(run.out,
              "tree/cr.txt | 2\ntree/crlf.txt | 2\ntree/latin1.txt | 1\ntree/many.txt | 4\n"
              "tree/nofinal-same.txt | 1\ntree/nofinal.txt | 2\ntree/sub/mixed.txt | 3\n"
              "15 lines change in 7 of 10 files\n");
}

TEST(LnwRecursive, WalksFoldersWithTheRulesAndRefusesThemWithout)
{
    ScratchFolder folder;
    MakeTree(folder / "tree");
    WriteBytes(folder / "tree/.gitignore", "many.txt\n");
    // The length is given because the literal would otherwise end at its NUL byte, the byte that
    // makes this file binary to the walk.
    WriteBytes(folder / "tree/bin.dat", std::string("a=\0b", 4));
    // Three rules act at once: sub/ is excluded, many.txt is ignored through .gitignore, and the
    // include pattern drops .gitignore and bin.dat.
    const LnwRun listed = RunLnw({"--files", "-r", "--exclude", "sub/", "--include", "*.txt", "tree"}, "",
                                 folder.Path());
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out,
              "tree/cr.txt\ntree/crlf.txt\ntree/empty.txt\ntree/latin1.txt\ntree/nofinal-same.txt\n"
              "tree/nofinal.txt\ntree/single.txt\n");
    const LnwRun all = RunLnw({"--files", "-r", "--hidden", "--no-ignore", "--binary", "tree"}, "", folder.Path());
    // Position 0 means that the listing begins with these names, so this checks the sorted order
    // as well as the lifted rules.
    EXPECT_EQ(all.out.find("tree/.gitignore\ntree/bin.dat\ntree/cr.txt\n"), 0u) << all.out;
    EXPECT_NE(all.out.find("tree/many.txt\n"), std::string::npos);
    // Without -r the folder itself is still looked into, as the message about bin.dat shows, but
    // not the folders below it. The run in place further down refuses such a folder instead.
    const LnwRun top = RunLnw({"--files", "tree"}, "", folder.Path());
    EXPECT_EQ(top.out.find("tree/sub"), std::string::npos);
    EXPECT_EQ(top.err, "lnw: Left out 1 binary file.\n");

    const LnwRun refused = RunLnw({"-i", "[B;=]", "tree"}, "", folder.Path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(ReadBytes(folder / "tree/crlf.txt"), kFiles[0].second);
    const LnwRun rewritten = RunLnw({"-i", "-r", "--delete-backups", "[B;=]", "tree"}, "", folder.Path());
    EXPECT_EQ(rewritten.status, 0) << rewritten.err;
    EXPECT_EQ(ReadBytes(folder / "tree/crlf.txt"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(ReadBytes(folder / "tree/many.txt"), ManyLines()) << "ignored";
    EXPECT_EQ(ReadBytes(folder / "tree/bin.dat"), std::string("a=\0b", 4)) << "binary";
}

TEST(LnwRecursive, ListEntriesThatAreFoldersAreWalked)
{
    ScratchFolder folder;
    MakeTree(folder / "tree");
    WriteBytes(folder / "files.lst", "tree/sub\ntree/crlf.txt\n");
    const LnwRun run = RunLnw({"--diff", "--stat", "-r", "--list", "files.lst", "[B;=]"}, "", folder.Path());
    EXPECT_EQ(run.status, 1) << run.err;
    // The rows follow the order of the list, not the alphabet, and carry the scratch folder's path
    // in front. The third file counted is sub/deep/same.txt, which has nothing to change.
    EXPECT_EQ(run.out, folder / "tree/sub/mixed.txt | 3\n" + folder / "tree/crlf.txt | 2\n" +
                           "5 lines change in 2 of 3 files\n");
    const LnwRun withoutR = RunLnw({"--diff", "--stat", "--list", "files.lst", "[B;=]"}, "", folder.Path());
    EXPECT_EQ(withoutR.err, "lnw: The source file tree/sub does not exist.\n");
}

TEST(LnwDiff, BinaryFilesInAFolderAreLeftOutAndCounted)
{
    ScratchFolder folder;
    fs::create_directories(folder / "tree");
    WriteBytes(folder / "tree/a.txt", "a=1\n");
    WriteBytes(folder / "tree/b.dat", std::string("b=1\n\0", 5));
    const LnwRun walked = RunLnw({"--diff", "--stat", "-r", "[B;=]", "tree"}, "", folder.Path());
    EXPECT_EQ(walked.status, 1);
    EXPECT_EQ(walked.out, "tree/a.txt | 1\n1 line changes in 1 of 1 file\n");
    EXPECT_EQ(walked.err, "lnw: Left out 1 binary file.\n");
    const LnwRun all = RunLnw({"--diff", "--stat", "-r", "--binary", "[B;=]", "tree"}, "", folder.Path());
    EXPECT_EQ(all.out, "tree/a.txt | 1\ntree/b.dat | 1\n2 lines change in 2 of 2 files\n");
    const LnwRun named = RunLnw({"--diff", "--stat", "-r", "[B;=]", "tree/b.dat"}, "", folder.Path());
    EXPECT_EQ(named.out, "tree/b.dat | 1\n1 line changes in 1 of 1 file\n") << "a file named is no walk's";
}

TEST(LnwRecursive, UsageErrorsTouchNothing)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "k=v\n");
    // The rows hold walk options without -r, modes that do not go together, missing files and an
    // option without its value.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"-r", "[B;=]"},
             {"--include", "*.txt", "-i", "[B;=]", "a"},
             {"--hidden", "[B;=]", "a"},
             {"--diff", "-i", "[B;=]", "a"},
             {"--files", "--diff", "[B;=]", "a"},
             {"--diff", "[B;=]"},
             {"--files"},
             {"-r", "--exclude"},
             {"--diff", "--progress", "[B;=]", "a"},
         }) {
        const LnwRun run = RunLnw(arguments, "", folder.Path());
        EXPECT_EQ(run.status, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(run.out, "") << testing::PrintToString(arguments);
    }
    // One check after the loop is enough: a run that rewrote the file would leave "k", and no
    // later row could bring "=v" back.
    EXPECT_EQ(ReadBytes(folder / "a"), "k=v\n");
}

}  // namespace
