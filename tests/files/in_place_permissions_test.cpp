// What the user may not write is refused, what the user may write keeps its
// owner and extended attributes. Root and other users differ here, so each
// case says what it expects of which; the suite runs as both.

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/in_place_rewrite.h"
#include "files/recording_reporter.h"
#include "files/regular_file.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

class InPlacePermissionsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(command.Parse("<[T]>")); }

    bool Rewrite(const std::string& path)
    {
        std::vector<std::string> kept;
        return TransformFile(path, command, false, reporter, kept);
    }

    ScratchFolder folder;
    Command command;
    RecordingReporter reporter;
};

// Root could write these, but a file without any write bit is read-only by
// intent; other users cannot open them for writing at all.
TEST_F(InPlacePermissionsTest, AReadOnlyFileIsRefusedUntouched)
{
    for (mode_t mode : {0444, 0400, 0555}) {
        const std::string path = folder / "ro.txt";
        WriteBytes(path, "x\n");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        reporter.texts.clear();
        EXPECT_FALSE(Rewrite(path)) << std::oct << mode;
        EXPECT_EQ(reporter.texts, std::vector<std::string>{FileErrorText(FileErrorKind::OpenFailed, path, kReadOnly)});
        EXPECT_EQ(ReadBytes(path), "x\n");
        EXPECT_FALSE(Exists(path + ".bak"));
        ASSERT_EQ(unlink(path.c_str()), 0);
    }
}

// Root reads a 0200 file like any other; another user cannot, and the file is
// then left where it is instead of being moved aside and replaced by nothing.
TEST_F(InPlacePermissionsTest, AnUnreadableFileIsRefusedUntouched)
{
    const std::string path = folder / "wo.txt";
    WriteBytes(path, "x\n");
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    if (geteuid() == 0) {
        EXPECT_TRUE(Rewrite(path));
        EXPECT_EQ(ReadBytes(path), "<x>\n");
        EXPECT_TRUE(reporter.texts.empty());
    } else {
        EXPECT_FALSE(Rewrite(path));
        EXPECT_EQ(reporter.texts,
                  std::vector<std::string>{FileErrorText(FileErrorKind::OpenFailed, path, std::strerror(EACCES))});
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(ReadBytes(path), "x\n");
    }
    EXPECT_FALSE(Exists(path + ".bak"));
}

// Only root may give a file away; for others the owner is theirs already.
TEST_F(InPlacePermissionsTest, KeepsOwnerGroupAndExtendedAttributes)
{
    const std::string path = folder / "f.txt";
    WriteBytes(path, "x\n");
    const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);
    const std::string value = "kept";
    const bool attributes = setxattr(path.c_str(), "user.lnw", value.data(), value.size(), 0) == 0;

    ASSERT_TRUE(Rewrite(path));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    if (!attributes)
        GTEST_SKIP() << "this file system has no user attributes: " << std::strerror(errno);
    char got[16] = {};
    EXPECT_EQ(getxattr(path.c_str(), "user.lnw", got, sizeof got), static_cast<ssize_t>(value.size()));
    EXPECT_EQ(std::string(got), value);
}

}  // namespace
