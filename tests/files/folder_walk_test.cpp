/*
 * Runs FolderWalk over small trees built on disk and compares the files it hands out, their order
 * and its counts of what was left out. Most tests go through WalkTree, which makes a new walker
 * for each run and returns paths relative to the root. The cases cover name patterns, ignore
 * files, links and repeats, cancelling, unreadable folders and mounted file systems. Expected
 * lists are compared in order, so they check the path order as well as the choice of files.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/folder_walk.h"
#include "files/scratch_folder.h"

namespace {

// Writes `files` (path and content) under `root`, making folders as needed.
void MakeTree(const std::string& root, const std::vector<std::pair<std::string, std::string>>& files)
{
    for (const auto& file : files) {
        const std::string path = root + "/" + file.first;
        // Existing folders are no error here, so the entries may share folders and come in any
        // order.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteBytes(path, file.second);
    }
}

struct WalkResult {
    std::vector<std::string> files;  // relative to the walked folder
    WalkCounts counts;
    FolderWalk::Result result;
};

// Cuts the root and one slash off each path, so `root` must not end in a slash. Problems reported
// during the walk are dropped; a test that cares about them has to call Walk itself.
WalkResult WalkTree(const std::string& root, const WalkRules& rules, const std::atomic<bool>* cancel = nullptr)
{
    WalkResult walked;
    FolderWalk walk(rules, cancel);
    walked.result = walk.Walk(
        root, [&](const WalkedFile& file) { walked.files.push_back(file.path.substr(root.size() + 1)); },
        [](const std::string&, const std::string&) {});
    // Taken after Walk has returned, when the counts cover the whole run.
    walked.counts = walk.Counts();
    return walked;
}

// Has hidden entries both as a file and as a folder, and the same name c.txt in two places. The
// content of bin.dat is given with its length, 3, because a plain literal would end at the NUL and
// leave just "x".
const std::vector<std::pair<std::string, std::string>> kTree = {
    {"a.txt", "a\n"},
    {"b.md", "b\n"},
    {"bin.dat", std::string("x\0y", 3)},
    {".hidden.txt", "h\n"},
    {".config/c.txt", "c\n"},
    {"sub/c.txt", "c\n"},
    {"sub/deep/d.txt", "d\n"},
    {"sub/deep/e.md", "e\n"},
    {"build/out.txt", "o\n"},
    {"Z.txt", "z\n"},
};

struct WalkCase {
    const char* name;
    WalkRules rules;
    std::vector<std::string> expected;
};

WalkRules Rules(bool recursive, std::vector<std::string> include, std::vector<std::string> exclude,
                bool hidden = false, bool binary = false)
{
    // Sets only the fields the cases vary; the others, such as ignoreFiles, keep their defaults.
    WalkRules rules;
    rules.recursive = recursive;
    rules.include = std::move(include);
    rules.exclude = std::move(exclude);
    rules.hidden = hidden;
    rules.binary = binary;
    return rules;
}

class WalkRulesTest : public ::testing::TestWithParam<WalkCase> {};

// The vectors are compared element by element, so a right set in the wrong order fails. The order
// goes by byte value: "." comes before "Z", and "Z" before "a".
TEST_P(WalkRulesTest, TakesTheFilesTheRulesSay)
{
    ScratchFolder folder;
    MakeTree(folder.Path(), kTree);
    const WalkResult walked = WalkTree(folder.Path(), GetParam().rules);
    EXPECT_EQ(walked.result, FolderWalk::Result::Done);
    EXPECT_EQ(walked.files, GetParam().expected);
    EXPECT_EQ(walked.counts.files, GetParam().expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkRulesTest,
    ::testing::Values(
        WalkCase{"everything_in_path_order", Rules(true, {}, {}),
                 {"Z.txt", "a.txt", "b.md", "build/out.txt", "sub/c.txt", "sub/deep/d.txt", "sub/deep/e.md"}},
        WalkCase{"top_folder_only", Rules(false, {}, {}), {"Z.txt", "a.txt", "b.md"}},
        WalkCase{"include_by_name", Rules(true, {"*.md"}, {}), {"b.md", "sub/deep/e.md"}},
        WalkCase{"include_two", Rules(true, {"*.md", "d.*"}, {}), {"b.md", "sub/deep/d.txt", "sub/deep/e.md"}},
        WalkCase{"include_anchored_path", Rules(true, {"sub/*.txt"}, {}), {"sub/c.txt"}},
        WalkCase{"include_any_depth", Rules(true, {"sub/**/*.txt"}, {}), {"sub/c.txt", "sub/deep/d.txt"}},
        WalkCase{"exclude_folder", Rules(true, {}, {"deep/"}), {"Z.txt", "a.txt", "b.md", "build/out.txt", "sub/c.txt"}},
        WalkCase{"exclude_files_with_negation", Rules(true, {}, {"*.txt", "!c.txt"}), {"b.md", "sub/c.txt", "sub/deep/e.md"}},
        WalkCase{"exclude_anchored", Rules(true, {}, {"/c.txt", "/sub/deep"}), {"Z.txt", "a.txt", "b.md", "build/out.txt", "sub/c.txt"}},
        WalkCase{"hidden_too", Rules(true, {"*.txt"}, {}, true),
                 {".config/c.txt", ".hidden.txt", "Z.txt", "a.txt", "build/out.txt", "sub/c.txt", "sub/deep/d.txt"}},
        WalkCase{"binary_too", Rules(false, {}, {}, false, true), {"Z.txt", "a.txt", "b.md", "bin.dat"}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST(FolderWalk, CountsWhatItLeavesOut)
{
    ScratchFolder folder;
    MakeTree(folder.Path(), kTree);
    const WalkResult walked = WalkTree(folder.Path(), Rules(true, {"*.txt"}, {"build/"}));
    // A hidden folder counts as one entry and is not entered, so .config/c.txt adds nothing.
    EXPECT_EQ(walked.counts.hidden, 2u);   // .hidden.txt, .config
    EXPECT_EQ(walked.counts.binary, 0u);   // bin.dat fails the include pattern first
    // The excluded folder build counts once as well, without its out.txt, and is missing from the
    // folder count below.
    EXPECT_EQ(walked.counts.excluded, 4u); // b.md, bin.dat, e.md, build/
    EXPECT_EQ(walked.counts.folders, 3u);  // the folder, sub, sub/deep

    // With no include pattern, bin.dat gets as far as the check of its content and is counted
    // there.
    const WalkResult all = WalkTree(folder.Path(), Rules(false, {}, {}));
    EXPECT_EQ(all.counts.binary, 1u);
}

TEST(FolderWalk, NestedIgnoreFilesWithNegationsAndAnchors)
{
    ScratchFolder folder;
    // The later or deeper rule wins. The top .ignore brings back keep.log, which "*.log" had
    // dropped, and sub/.gitignore does the same for sub/b.log. "/top.tmp" holds only beside its
    // own .gitignore, so sub/top.tmp stays, whereas "build/" has no leading slash and also catches
    // sub/build. In sub/more, "*" drops everything and "!*.txt" readmits m.txt.
    MakeTree(folder.Path(), {
                                {".gitignore", "*.log\n/top.tmp\nbuild/\n"},
                                {".ignore", "!keep.log\n"},
                                {"a.log", "a\n"},
                                {"keep.log", "k\n"},
                                {"top.tmp", "t\n"},
                                {"sub/top.tmp", "t\n"},
                                {"sub/.gitignore", "!*.log\nsecret/\n"},
                                {"sub/b.log", "b\n"},
                                {"sub/secret/s.txt", "s\n"},
                                {"sub/build/x.txt", "x\n"},
                                {"sub/more/.gitignore", "*\n!*.txt\n"},
                                {"sub/more/m.txt", "m\n"},
                                {"sub/more/m.dat", "m\n"},
                            });
    const WalkResult walked = WalkTree(folder.Path(), WalkRules());
    EXPECT_EQ(walked.files, (std::vector<std::string>{"keep.log", "sub/b.log", "sub/more/m.txt", "sub/top.tmp"}));
    // An ignored folder counts as one entry, whatever it holds.
    EXPECT_EQ(walked.counts.ignored, 5u);  // a.log, top.tmp, sub/build, sub/secret, sub/more/m.dat

    WalkRules noIgnore;
    noIgnore.ignoreFiles = false;
    EXPECT_EQ(WalkTree(folder.Path(), noIgnore).files.size(), 9u);  // every file not hidden
}

TEST(FolderWalk, LinksToFilesOutsideAreTakenAndLinksToFoldersNotFollowed)
{
    ScratchFolder outside;
    WriteBytes(outside / "o.txt", "o\n");
    ScratchFolder folder;
    MakeTree(folder.Path(), {{"a.txt", "a\n"}, {"sub/b.txt", "b\n"}});
    ASSERT_EQ(symlink((outside / "o.txt").c_str(), (folder / "o.txt").c_str()), 0);
    ASSERT_EQ(symlink("sub", (folder / "linked").c_str()), 0);
    ASSERT_EQ(symlink("sub/b.txt", (folder / "c.txt").c_str()), 0);
    ASSERT_EQ(symlink("nothing", (folder / "dangling").c_str()), 0);
    // Two hard links are equal names of one file, so path order decides: a.txt is taken and z.txt
    // is the repeat. The symbolic c.txt gives way to sub/b.txt even though it sorts first.
    ASSERT_EQ(link((folder / "a.txt").c_str(), (folder / "z.txt").c_str()), 0);
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);

    // Turning the binary check on or off must not change how links, repeats and special files are
    // sorted.
    for (bool binary : {false, true}) {
        WalkRules rules;
        rules.binary = binary;
        const WalkResult walked = WalkTree(folder.Path(), rules);
        // c.txt names sub/b.txt, which goes by its own name.
        EXPECT_EQ(walked.files, (std::vector<std::string>{"a.txt", "o.txt", "sub/b.txt"}));
        EXPECT_EQ(walked.counts.repeats, 2u);  // c.txt, and z.txt after a.txt
        EXPECT_EQ(walked.counts.linkedFolders, 1u);
        EXPECT_EQ(walked.counts.special, 2u);  // the dangling link and the FIFO
    }
}

TEST(FolderWalk, AFileTakenBeforeCountsAsARepeat)
{
    ScratchFolder folder;
    MakeTree(folder.Path(), {{"a.txt", "a\n"}, {"b.txt", "b\n"}});
    FolderWalk walk(WalkRules{});
    struct stat info;
    ASSERT_EQ(stat((folder / "a.txt").c_str(), &info), 0);
    // Take answers true the first time it sees an identity and records it, so the second call
    // answers false. Walk uses the same record, which is why a.txt is then left out and counted as
    // a repeat; a new FolderWalk would hand it out.
    EXPECT_TRUE(walk.Take(IdentityOf(info)));
    EXPECT_FALSE(walk.Take(IdentityOf(info)));
    std::vector<std::string> found;
    walk.Walk(folder.Path(), [&](const WalkedFile& file) { found.push_back(file.path); }, {});
    EXPECT_EQ(found, std::vector<std::string>{folder / "b.txt"});
    EXPECT_EQ(walk.Counts().repeats, 1u);
}

TEST(FolderWalk, ACancelledWalkStopsAndSaysSo)
{
    ScratchFolder folder;
    MakeTree(folder.Path(), {{"a.txt", "a\n"}, {"b.txt", "b\n"}});
    // Set before the walk starts, so not even the first file may be handed out.
    std::atomic<bool> cancel{true};
    const WalkResult walked = WalkTree(folder.Path(), WalkRules(), &cancel);
    EXPECT_EQ(walked.result, FolderWalk::Result::Cancelled);
    EXPECT_TRUE(walked.files.empty());
}

TEST(FolderWalk, AMissingFolderIsReported)
{
    ScratchFolder folder;
    std::vector<std::string> problems;
    FolderWalk walk(WalkRules{});
    // A root that cannot be opened is told twice over: through the result, and through the problem
    // callback with the path and the system's reason. No file can be found, so that callback is
    // left empty.
    EXPECT_EQ(walk.Walk(folder / "none", {}, [&](const std::string& path, const std::string& reason) {
        problems.push_back(path + ": " + reason);
    }),
              FolderWalk::Result::Unreadable);
    EXPECT_EQ(problems, std::vector<std::string>{folder / "none" + ": No such file or directory"});
}

TEST(FolderWalk, TheRulesOfTheRepositoryAboveTheFolderApply)
{
    ScratchFolder folder;
    MakeTree(folder.Path(), {
                                {".git/info/exclude", "*.x\n"},
                                {".gitignore", "*.o\nsub/skip/\n"},
                                {"sub/.gitignore", "!keep.o\n"},
                                {"sub/a.o", "a\n"},
                                {"sub/keep.o", "k\n"},
                                {"sub/b.x", "b\n"},
                                {"sub/skip/s.txt", "s\n"},
                                {"sub/c.txt", "c\n"},
                            });
    // The walk starts in sub, yet the rules beside and inside .git one level up still hold: b.x
    // falls to info/exclude and a.o to the upper .gitignore. "sub/skip/" is matched from the
    // folder of its own .gitignore, not from the walked one. The nearer sub/.gitignore brings
    // keep.o back.
    const WalkResult walked = WalkTree(folder / "sub", WalkRules());
    EXPECT_EQ(walked.files, (std::vector<std::string>{"c.txt", "keep.o"}));
}

// Many folders, read by several workers at once, still come out in path
// order, and of a file's two names the first in path order is the one taken.
TEST(FolderWalk, ManyFoldersComeOutInPathOrderWithTheFirstNameOfARepeat)
{
    ScratchFolder folder;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> expected;
    char name[32];
    for (int outer = 0; outer < 30; ++outer) {
        for (int inner = 0; inner < 4; ++inner) {
            for (int file = 0; file < 3; ++file) {
                // The two-digit outer number makes the order of creation the path order, d02
                // before d10, and "e" sorts before "top". `expected` can therefore be filled in
                // the loop without sorting.
                std::snprintf(name, sizeof name, "d%02d/e%d/f%d", outer, inner, file);
                files.emplace_back(name, std::string(name) + "\n");
                expected.push_back(name);
            }
        }
        std::snprintf(name, sizeof name, "d%02d/top", outer);
        files.emplace_back(name, "t\n");
        expected.push_back(name);
    }
    MakeTree(folder.Path(), files);
    // The second name lies in the last outer folder and is not added to `expected`. If a worker
    // reached it first and kept it, d00/e0/f0 would be missing from the result.
    ASSERT_EQ(link((folder / "d00/e0/f0").c_str(), (folder / "d29/e3/g").c_str()), 0);
    for (bool binary : {false, true}) {
        WalkRules rules;
        rules.binary = binary;
        const WalkResult walked = WalkTree(folder.Path(), rules);
        EXPECT_EQ(walked.files, expected);
        EXPECT_EQ(walked.counts.repeats, 1u);
        // The root, plus 30 outer folders that each count with their 4 inner ones: 1 + 30 * 5 =
        // 151.
        EXPECT_EQ(walked.counts.folders, 1u + 30 * 5);
    }
}

// /dev usually holds folders mounted from other file systems (pts, shm).
TEST(FolderWalk, StaysOnTheChosenFoldersFileSystemUnlessAsked)
{
    struct stat dev, inner;
    std::string mounted;
    ASSERT_EQ(stat("/dev", &dev), 0);
    for (const auto& entry : std::filesystem::directory_iterator("/dev")) {
        // is_directory follows symbolic links, so links are ruled out separately. A device number
        // other than that of /dev shows that another file system is mounted there.
        if (entry.is_directory() && !entry.is_symlink() && stat(entry.path().c_str(), &inner) == 0 &&
            inner.st_dev != dev.st_dev) {
            mounted = entry.path().filename();
            break;
        }
    }
    if (mounted.empty())
        GTEST_SKIP() << "no other file system mounted in /dev";
    WalkRules rules;
    // Hidden and binary files are let in, so a file below the mount cannot be absent merely for
    // one of those reasons.
    rules.hidden = true;
    rules.binary = true;
    const WalkResult staying = WalkTree("/dev", rules);
    EXPECT_GE(staying.counts.otherFileSystems, 1u);
    // The slash is part of the compared prefix, so a mount called "shm" does not match a neighbour
    // such as "shm2/x".
    for (const std::string& file : staying.files)
        EXPECT_NE(file.compare(0, mounted.size() + 1, mounted + "/"), 0) << file;
    rules.otherFileSystems = true;
    const WalkResult crossing = WalkTree("/dev", rules);
    EXPECT_EQ(crossing.counts.otherFileSystems, 0u);
    // Crossing enters at least the mounted folder itself, so the count must grow even if that
    // folder is empty.
    EXPECT_GT(crossing.counts.folders, staying.counts.folders);
}

}  // namespace
