// Root and the symbolic links in folders that other users may change: a
// link that somebody else could have planted never chooses which file root
// rewrites.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/in_place_rewrite.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"
#include "files/trusted_links.h"
#include "language/command.h"

namespace {

const uid_t kRoot = 0;
const uid_t kOther = 65534;  // nobody
// Neither root nor the owner of a folder in these tests, so a link of this user stands for a
// stranger's.
const uid_t kThird = 65533;

// How a refusal names the user: "nobody (65534)", or the number alone.
std::string UserText(uid_t user)
{
    // The entry lies in storage that a later getpwuid may overwrite, so the name is copied into
    // the result at once. An id without an entry gives null and is shown as its number alone.
    const struct passwd* entry = getpwuid(user);
    return entry ? std::string(entry->pw_name) + " (" + std::to_string(user) + ")" : std::to_string(user);
}

// Starts with a space because it follows the link's path in the message.
const std::string kNotTheirs =
    " lies in a folder that user " + UserText(kOther) + " may change, and leads to a file that user does not own";

// Makes up a stat record, so the rules can be tried for owners and modes without being root or
// touching a file. The group defaults to root's, 0.
struct stat Described(uid_t owner, mode_t mode, gid_t group = 0)
{
    struct stat info {};
    info.st_uid = owner;
    info.st_gid = group;
    info.st_mode = mode;
    return info;
}

// The folder decides what matters. If only root can change it, the owners of link and target are
// not looked at. With the sticky bit a link can be replaced only by its owner, the folder's owner
// or root, so the link's owner counts; without it, a folder everyone may write refuses even root's
// link. Where one other user could have chosen the link, it may lead only to a file of that same
// user.
TEST(MayFollowLink, FollowsOnlyWhatNoOtherUserCouldHaveChosen)
{
    const std::string link = "/f/l";
    const std::string plain = " lies in a folder that everyone may write, and neither root nor the folder's owner owns it";
    const std::string notTheirs = kNotTheirs;
    const struct {
        const char* name;
        struct stat folder;
        uid_t linkOwner;
        int targetOwner;  // -1: the link leads nowhere
        // Empty when the link is followed, otherwise the message from behind the link's path on.
        std::string refusal;
    } rows[] = {
        {"root's own folder", Described(kRoot, S_IFDIR | 0755), kOther, kRoot, ""},
        {"root's group-writable folder", Described(kRoot, S_IFDIR | 0775), kOther, kRoot, ""},
        {"/tmp, root's link", Described(kRoot, S_IFDIR | 01777), kRoot, kRoot, ""},
        {"/tmp, another's link", Described(kRoot, S_IFDIR | 01777), kOther, kOther, plain},
        {"another's sticky shared folder, their link to their file", Described(kOther, S_IFDIR | 01777), kOther, kOther, ""},
        {"another's sticky shared folder, their link to root's file", Described(kOther, S_IFDIR | 01777), kOther, kRoot,
         notTheirs},
        {"another's sticky shared folder, a third user's link", Described(kOther, S_IFDIR | 01777), kThird, kThird, plain},
        {"another's folder, a link to their file", Described(kOther, S_IFDIR | 0755), kOther, kOther, ""},
        {"another's folder, root's link to their file", Described(kOther, S_IFDIR | 0700), kRoot, kOther, ""},
        {"another's folder, a link to root's file", Described(kOther, S_IFDIR | 0755), kRoot, kRoot, notTheirs},
        {"another's folder, a link leading nowhere", Described(kOther, S_IFDIR | 0755), kOther, -1, notTheirs},
        {"a folder everyone may write, without the sticky bit", Described(kRoot, S_IFDIR | 0777), kRoot, kRoot,
         " lies in a folder that everyone may change"},
        {"a folder a group may write", Described(kRoot, S_IFDIR | 0775, 100), kRoot, kRoot,
         " lies in a folder that a group of users may change"},
        {"a sticky folder a group may write, a member's link to their file", Described(kRoot, S_IFDIR | 01775, 100),
         kOther, kOther, ""},
        {"a sticky folder a group may write, a member's link to root's file", Described(kRoot, S_IFDIR | 01775, 100),
         kOther, kRoot, notTheirs},
    };
    for (const auto& row : rows) {
        const struct stat linkInfo = Described(row.linkOwner, S_IFLNK | 0777);
        // An owner of -1 turns into a meaningless user id here, but that record is not used: the
        // call below passes null instead.
        const struct stat target = Described(static_cast<uid_t>(row.targetOwner), S_IFREG | 0644);
        std::string reason;
        const bool followed =
            MayFollowLink(kRoot, row.folder, linkInfo, row.targetOwner < 0 ? nullptr : &target, link, reason);
        EXPECT_EQ(followed, row.refusal.empty()) << row.name;
        if (!row.refusal.empty()) {
            EXPECT_EQ(reason, "The symbolic link " + link + row.refusal) << row.name;
        }
    }
}

// As root, on real files: a folder owned by another user holds links to
// root's file and to its owner's own, one of them as a folder on the way.
class RootLinksTest : public testing::Test {
protected:
    // Lays out root.txt and two folders: "theirs", which its owner alone may change, and "public",
    // sticky and writable by everyone. A skip or a fatal failure in here, also one inside Make or
    // Link, keeps the test body from running.
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "only root follows links by these rules";
        // Puts each line between angle brackets, so the content shows how often a file was
        // rewritten.
        ASSERT_TRUE(command.Parse("<[T]>"));
        WriteBytes(folder / "root.txt", "root\n");
        Make(folder / "theirs", kOther, 0755);
        WriteBytes(folder / "theirs/own.txt", "own\n");
        ASSERT_EQ(chown((folder / "theirs/own.txt").c_str(), kOther, kOther), 0);
        Link("../root.txt", folder / "theirs/to-root", kOther);
        Link("own.txt", folder / "theirs/to-own", kOther);
        // Leads back to the scratch folder, so theirs/up/root.txt is root.txt reached through a
        // link in the middle of the path.
        Link("..", folder / "theirs/up", kOther);
        Make(folder / "public", kRoot, 01777);
        Link("../root.txt", folder / "public/planted", kOther);
        Link("../root.txt", folder / "public/roots", kRoot);
    }

    void Make(const std::string& path, uid_t owner, mode_t mode)
    {
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
        // mkdir takes the umask off the mode it is given: 01777 under a umask of 022 would end as
        // 01755. chmod sets the mode exactly, and comes last because a change of owner may clear
        // mode bits.
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }
    void Link(const std::string& text, const std::string& path, uid_t owner)
    {
        ASSERT_EQ(symlink(text.c_str(), path.c_str()), 0);
        // lchown changes the link itself; chown would follow it and give away the target, such as
        // root.txt.
        ASSERT_EQ(lchown(path.c_str(), owner, owner), 0);
    }
    bool Rewrite(const std::string& path)
    {
        std::vector<std::string> kept;
        // Each attempt starts with no texts, so a test sees only the problems of its latest
        // rewrite.
        reporter.texts.clear();
        return TransformFile(path, command, false, reporter, kept);
    }

    ScratchFolder folder;
    Command command;
    RecordingReporter reporter;
};

TEST_F(RootLinksTest, ALinkAnotherUserCouldHavePlantedIsRefused)
{
    const std::string notTheirs = kNotTheirs;
    const struct {
        const char* name;
        std::string path;
        // Begins with the path of the link at fault, which is not always the path asked for: for
        // theirs/up/root.txt it is theirs/up. The / binds tighter than the +, so the path is
        // joined before the text is added.
        std::string refusal;
    } rows[] = {
        {"their link to root's file", folder / "theirs/to-root", folder / "theirs/to-root" + notTheirs},
        {"their link as a folder on the way", folder / "theirs/up/root.txt", folder / "theirs/up" + notTheirs},
        {"their link in a sticky folder everyone may write", folder / "public/planted",
         folder / "public/planted lies in a folder that everyone may write, and neither root nor the folder's owner "
                  "owns it"},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(Rewrite(row.path)) << row.name;
        EXPECT_EQ(reporter.texts, std::vector<std::string>{FileErrorText(FileErrorKind::OpenFailed, row.path,
                                                                         "The symbolic link " + row.refusal)})
            << row.name;
        // The rows share one root.txt, so it must stay untouched for the next row too. A backup
        // beside it would show that the rewrite had begun before the refusal.
        EXPECT_EQ(ReadBytes(folder / "root.txt"), "root\n") << row.name;
        EXPECT_FALSE(Exists(folder / "root.txt.bak")) << row.name;
    }
}

TEST_F(RootLinksTest, ALinkOnlyItsFolderOwnerOrRootCouldHaveChosenIsFollowed)
{
    // The folder's owner could have chosen this link, but it leads to that user's own file.
    EXPECT_TRUE(Rewrite(folder / "theirs/to-own")) << testing::PrintToString(reporter.texts);
    EXPECT_EQ(ReadBytes(folder / "theirs/own.txt"), "<own>\n");
    // Everyone may write in this folder, but the link is root's and the sticky bit keeps others
    // from replacing it.
    EXPECT_TRUE(Rewrite(folder / "public/roots")) << testing::PrintToString(reporter.texts);
    EXPECT_EQ(ReadBytes(folder / "root.txt"), "<root>\n");
    // Root's own folder: no link in it is anybody else's choice.
    ASSERT_EQ(symlink("root.txt", (folder / "mine").c_str()), 0);
    EXPECT_TRUE(Rewrite(folder / "mine")) << testing::PrintToString(reporter.texts);
    // The second pair of brackets comes from this rewrite, the first from the one through
    // public/roots.
    EXPECT_EQ(ReadBytes(folder / "root.txt"), "<<root>>\n");
}

// A folder reached through trusted links is remembered; a link changed to
// lead elsewhere is walked and judged again.
TEST_F(RootLinksTest, ALinkChangedBetweenTwoFilesOfItsFolderIsJudgedAgain)
{
    Make(folder / "theirs/folder", kOther, 0755);
    Make(folder / "mine", kRoot, 0755);
    for (const char* name : {"theirs/folder/a.txt", "theirs/folder/b.txt", "mine/c.txt"}) {
        WriteBytes(folder / name, "text\n");
        // c.txt too is given to the other user, although its folder "mine" is root's. The refusal
        // below therefore comes from the folder the link leads to, not from the owner of the file.
        ASSERT_EQ(chown((folder / name).c_str(), kOther, kOther), 0);
    }
    Link("folder", folder / "theirs/way", kOther);
    EXPECT_TRUE(Rewrite(folder / "theirs/way/a.txt")) << testing::PrintToString(reporter.texts);
    // symlink does not replace an existing name, so the old link has to go first.
    ASSERT_EQ(unlink((folder / "theirs/way").c_str()), 0);
    Link("../mine", folder / "theirs/way", kOther);
    // Had the verdict from a.txt been kept for the name theirs/way, this rewrite would go through.
    EXPECT_FALSE(Rewrite(folder / "theirs/way/c.txt"));
    EXPECT_EQ(reporter.texts,
              std::vector<std::string>{FileErrorText(FileErrorKind::OpenFailed, folder / "theirs/way/c.txt",
                                                     "The symbolic link " + folder / "theirs/way" + kNotTheirs)});
    EXPECT_EQ(ReadBytes(folder / "mine/c.txt"), "text\n");
    ASSERT_EQ(unlink((folder / "theirs/way").c_str()), 0);
    Link("folder", folder / "theirs/way", kOther);
    // The refusal is not kept either: once the link leads to its owner's folder again, it is
    // followed.
    EXPECT_TRUE(Rewrite(folder / "theirs/way/b.txt")) << testing::PrintToString(reporter.texts);
    EXPECT_EQ(ReadBytes(folder / "theirs/folder/a.txt"), "<text>\n");
    EXPECT_EQ(ReadBytes(folder / "theirs/folder/b.txt"), "<text>\n");
}

}  // namespace
