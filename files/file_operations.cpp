/*
 * Moves, checks, removes and syncs files by name, mostly relative to an open directory descriptor,
 * so that a rename of the directory itself does not lead the calls elsewhere. MoveNoReplace and
 * the sync functions leave their cause in errno, while UnlinkIfFileAt puts it into words.
 */
#include "files/file_operations.h"

#include <fcntl.h>

#include <cerrno>

#include "files/path_text.h"
#include "files/regular_file.h"

FileDescriptor OpenDirectoryOf(FileSystem& system, const std::string& path)
{
    const std::string directory = DirectoryPart(path);
    return FileDescriptor(
        system.Open(AT_FDCWD, directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool MoveNoReplace(FileSystem& system, int directory, const std::string& from, const std::string& to)
{
    if (system.RenameNoReplace(directory, from.c_str(), directory, to.c_str()) == 0)
        return true;
    // These two errors say that the no-replace rename is not supported here. Others, such as
    // EEXIST, are a real answer, and the fallback must not follow them.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link() refuses an existing `to` with EEXIST, so nothing is ever replaced.
    if (system.Link(directory, from.c_str(), directory, to.c_str()) != 0)
        return false;
    // The file now has both names. If the old one cannot go, the new one is taken back, and the
    // first error is saved because the second Unlink may overwrite errno.
    if (system.Unlink(directory, from.c_str()) != 0) {
        const int error = errno;
        (void)system.Unlink(directory, to.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool IsFileAt(FileSystem& system, int directory, const std::string& name, const FileIdentity& identity)
{
    struct stat info;
    return system.StatAt(directory, name.c_str(), info, AT_SYMLINK_NOFOLLOW) == 0 && IdentityOf(info) == identity;
}

bool UnlinkIfFileAt(FileSystem& system, int directory, const std::string& name, const FileIdentity& identity,
                    std::string& reason)
{
    if (!IsFileAt(system, directory, name, identity)) {
        reason = kNameChanged;
        return false;
    }
    if (system.Unlink(directory, name.c_str()) == 0)
        return true;
    reason = SystemReason(errno);
    return false;
}

bool SyncFileAndDirectory(FileSystem& system, int fd, int directory)
{
    // The file goes first: its content should be on disk before the directory entry that leads to
    // it.
    if (system.Sync(fd) != 0)
        return false;
    // Some file systems cannot sync a directory at all; that is no failure.
    return system.Sync(directory) == 0 || errno == EINVAL;
}

bool SyncPathAndDirectory(FileSystem& system, const std::string& path)
{
    // Reading rights are enough for fsync, and O_NONBLOCK keeps the open from waiting for a writer
    // if the path names a FIFO.
    FileDescriptor file(system.Open(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        return errno == ENOENT;
    FileDescriptor directory = OpenDirectoryOf(system, path);
    return directory.IsOpen() && SyncFileAndDirectory(system, file.Get(), directory.Get());
}
