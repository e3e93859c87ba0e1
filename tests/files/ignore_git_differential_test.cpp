// The walk's ignore rules against git's own answer (`git check-ignore`) on
// generated trees: nested .gitignore files and .git/info/exclude with
// negations, `**`, anchored and folder-only patterns. git is the reference.

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/folder_walk.h"
#include "files/scratch_folder.h"

namespace {

const std::vector<std::string> kFolderNames = {"a", "b", "sub", "deep", "x.d"};  // "a" and "b" may be files
// Some names are also in the folder list, so a pattern ending in a slash meets files as well as
// folders of the same name.
const std::vector<std::string> kFileNames = {"a", "b", "x.txt", "y.log", "keep.log", "c.txt", "sub", ".hid"};
// Mostly the names used in the trees and globs that fit them, so that random patterns hit often
// enough to matter.
const std::vector<std::string> kSegments = {"a", "b", "sub", "deep", "x.txt", "y.log", "keep.log", "*", "**",
                                            "*.txt", "*.log", "?", "[ab]", "[!a]*", "x*", "*d*", "c.*"};

// Makes random folders, files and ignore lines from one generator. Each choice draws from it in
// turn, so adding, dropping or reordering a draw changes everything generated after it.
class TreeMaker {
public:
    explicit TreeMaker(unsigned seed) : random(seed) {}

    // Files and ignore files under `root` (relative paths of all files made).
    void Make(const std::string& root, const std::string& relative, int depth, std::vector<std::string>& files)
    {
        const std::string folder = relative.empty() ? root : root + "/" + relative;
        std::filesystem::create_directories(folder);
        // The ignore file is not added to the list of files, since the comparison leaves ignore
        // files out on both sides.
        if (Chance(60))
            WriteBytes(folder + "/.gitignore", Patterns(relative));
        for (const std::string& name : kFileNames) {
            if (Chance(50)) {
                WriteBytes(folder + "/" + name, name + "\n");
                files.push_back(Joined(relative, name));
            }
        }
        // At depth 0 a folder gets files but no subfolders; starting at 3, a tree has up to three
        // levels below its own folder.
        if (depth == 0)
            return;
        for (const std::string& name : kFolderNames) {
            // The files are made first, so a name such as a may already be taken by a file, and
            // creating a folder there would fail.
            if (Chance(45) && !std::filesystem::exists(folder + "/" + name))
                Make(root, Joined(relative, name), depth - 1, files);
        }
    }

    // Gives 1 to `most` lines, about one in ten ending in CR LF, to see that both sides treat the
    // CR alike.
    std::string Patterns(const std::string& relative, int most = 5)
    {
        std::string text;
        const int count = Pick(1, most);
        for (int line = 0; line < count; ++line)
            text += Pattern(relative) + (Chance(10) ? "\r\n" : "\n");
        return text;
    }

private:
    static std::string Joined(const std::string& folder, const std::string& name)
    {
        return folder.empty() ? name : folder + "/" + name;
    }

    std::string Pattern(const std::string&)
    {
        std::string pattern;
        if (Chance(25))
            pattern += "!";
        if (Chance(25))
            pattern += "/";
        const int segments = Pick(1, 3);
        for (int segment = 0; segment < segments; ++segment) {
            if (segment > 0)
                pattern += "/";
            pattern += kSegments[static_cast<std::size_t>(Pick(0, static_cast<int>(kSegments.size()) - 1))];
        }
        if (Chance(20))
            pattern += "/";
        if (Chance(5))
            pattern += "  ";
        return pattern;
    }

    // Pick includes both ends, so Chance(25) is true for 0 to 24, which is 25 values out of 100.
    bool Chance(int percent) { return Pick(0, 99) < percent; }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    std::mt19937 random;
};

// The output of a shell command line; fails the test when it fails.
std::string Output(const std::string& commandLine)
{
    std::string output;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << commandLine;
        return output;
    }
    char block[4096];
    std::size_t got;
    // The output holds NUL separators, so each block is appended by its length and not as a C
    // string.
    while ((got = fread(block, 1, sizeof block, pipe)) > 0)
        output.append(block, got);
    const int status = pclose(pipe);
    // check-ignore exits 1 when no path is ignored.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        ADD_FAILURE() << commandLine << " failed";
    return output;
}

// Each part must be closed by a separator; text after the last one is dropped. So a, NUL, b, NUL
// gives two parts, and empty output gives an empty set rather than one empty name.
std::set<std::string> Split(const std::string& text, char separator)
{
    std::set<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.insert(text.substr(from, at - from));
    return parts;
}

// The files a walk of `folder` takes, relative to `root`, without the
// ignore files themselves.
std::set<std::string> Walked(const std::string& root, const std::string& folder)
{
    WalkRules rules;
    // Files such as .hid are in the expected set, so the walk must not skip them for being hidden;
    // only ignore rules may make a difference.
    rules.hidden = true;
    rules.binary = true;
    std::set<std::string> walked;
    FolderWalk walk(rules);
    walk.Walk(folder, [&](const WalkedFile& file) {
        // Cuts off the root and the slash after it, which holds only if `folder` is the root or
        // lies below it.
        const std::string path = file.path.substr(root.size() + 1);
        const std::size_t slash = path.rfind('/');
        if (path.substr(slash == std::string::npos ? 0 : slash + 1) != ".gitignore")
            walked.insert(path);
    }, {});
    return walked;
}

// One repository holding many generated trees side by side, under a
// generated top .gitignore and .git/info/exclude, asked in one go.
TEST(IgnoreRules, AgreeWithGitCheckIgnoreOnGeneratedTrees)
{
    ScratchFolder home;
    ScratchFolder folder;
    const std::string root = folder.Path();
    // The fixed seed gives the same trees on each run with the same standard library, so a
    // difference can be looked into again.
    TreeMaker maker(17);
    std::vector<std::string> files;
    std::vector<std::string> trees;
    for (int tree = 0; tree < 150; ++tree) {
        trees.push_back("t" + std::to_string(tree));
        maker.Make(root, trees.back(), 3, files);
    }
    WriteBytes(root + "/.gitignore", maker.Patterns("", 2));
    // HOME and the XDG folder point to a scratch folder and the system configuration is off, so
    // the ignore settings of whoever runs the test can't change git's answer.
    const std::string git = "cd '" + root + "' && HOME='" + home.Path() + "' XDG_CONFIG_HOME='" + home.Path() +
                            "' GIT_CONFIG_NOSYSTEM=1 git ";
    // The info folder must exist before the exclude file is written into it, whether or not init
    // makes one.
    Output(git + "init -q --template= . && mkdir -p .git/info");
    WriteBytes(root + "/.git/info/exclude", maker.Patterns("", 2));

    std::string list;
    // The NUL after each path is what -z expects on input; git answers in the same form, which
    // Split takes apart.
    for (const std::string& file : files)
        list += file + '\0';
    // The list lies outside the repository, or the walk would find it as an extra file.
    WriteBytes(home / "paths", list);
    const std::set<std::string> ignored =
        Split(Output(git + "check-ignore --no-index -z --stdin < '" + home.Path() + "/paths'"), '\0');
    std::set<std::string> expected;
    for (const std::string& file : files) {
        if (!ignored.count(file))
            expected.insert(file);
    }
    // Guards against an empty success: if nearly everything or nearly nothing were ignored, equal
    // sets would prove little.
    ASSERT_GT(files.size(), 2000u);
    ASSERT_GT(ignored.size(), files.size() / 10);  // the trees exercise the rules
    ASSERT_GT(expected.size(), files.size() / 10);

    std::set<std::string> walked = Walked(root, root);
    walked.erase(".gitignore");
    std::vector<std::string> differences;
    // Both sets are sorted, as this algorithm requires. The result names the paths that only one
    // side has, so a failure prints just the disagreements.
    std::set_symmetric_difference(walked.begin(), walked.end(), expected.begin(), expected.end(),
                                  std::back_inserter(differences));
    EXPECT_EQ(differences, std::vector<std::string>{});

    // A folder inside the repository gets the rules above it too.
    for (const std::string& tree : {trees[3], trees[4] + "/sub"}) {
        std::set<std::string> inside;
        for (const std::string& file : expected) {
            // The slash belongs to the prefix: t3/ must not take in files of t30.
            if (file.compare(0, tree.size() + 1, tree + "/") == 0)
                inside.insert(file);
        }
        // The sub folder is made only by chance, so there may be nothing to walk.
        if (std::filesystem::exists(root + "/" + tree)) {
            EXPECT_EQ(Walked(root, root + "/" + tree), inside) << tree;
        }
    }
}

}  // namespace
