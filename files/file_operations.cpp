#include "files/file_operations.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_fault_hook.h"
#include "files/path_text.h"

namespace {

constexpr unsigned kRenameNoReplace = 1;  // RENAME_NOREPLACE of renameat2(2)

bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (FaultInjected(FileStep::RenameNoReplace, EINVAL))
        return false;
#ifdef SYS_renameat2
    return syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kRenameNoReplace) == 0;
#else
    errno = ENOSYS;
    return false;
#endif
}

// link() refuses an existing `to` with EEXIST, so nothing is ever replaced.
bool LinkThenUnlink(const std::string& from, const std::string& to)
{
    if (FaultInjected(FileStep::LinkFallback, EPERM))
        return false;
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    if (unlink(from.c_str()) != 0) {
        int error = errno;
        unlink(to.c_str());
        errno = error;
        return false;
    }
    return true;
}

}  // namespace

bool MoveNoReplace(const std::string& from, const std::string& to)
{
    if (RenameNoReplace(from, to))
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return LinkThenUnlink(from, to);
}

FileDescriptor CreateLike(const std::string& path, const struct stat& original)
{
    if (FaultInjected(FileStep::CreateNew, EACCES))
        return FileDescriptor();
    const mode_t bits = original.st_mode & 07777;
    FileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bits & 0777));
    if (!file.IsOpen())
        return file;
    // Ownership is restored where we may (as root); otherwise the file is ours.
    if (original.st_uid != geteuid() || original.st_gid != getegid()) {
        if (fchown(file.Get(), original.st_uid, original.st_gid) != 0)
            (void)!fchown(file.Get(), static_cast<uid_t>(-1), original.st_gid);
    }
    if (fchmod(file.Get(), bits) != 0) {
        int error = errno;
        file.Reset();
        unlink(path.c_str());
        errno = error;
    }
    return file;
}

FileDescriptor OpenBackupForReading(const std::string& path)
{
    if (FaultInjected(FileStep::OpenBackup, EACCES))
        return FileDescriptor();
    return FileDescriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

ssize_t ReadBackupBlock(int fd, char* buffer, std::size_t size)
{
    if (FaultInjected(FileStep::ReadBackup, EIO))
        return -1;
    for (;;) {
        ssize_t count = read(fd, buffer, size);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

bool WriteNewBlock(int fd, const char* data, std::size_t size)
{
    if (FaultInjected(FileStep::WriteNew, ENOSPC))
        return false;
    while (size > 0) {
        ssize_t count = write(fd, data, size);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool SyncFileAndDirectory(int fd, const std::string& path)
{
    if (FaultInjected(FileStep::SyncNew, EIO))
        return false;
    if (fsync(fd) != 0)
        return false;
    const std::string directoryPath = DirectoryPart(path);
    FileDescriptor directory(
        open(directoryPath.empty() ? "." : directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.IsOpen())
        return false;
    // Some file systems cannot sync a directory at all; that is no failure.
    return fsync(directory.Get()) == 0 || errno == EINVAL;
}

bool SyncPathAndDirectory(const std::string& path)
{
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        return errno == ENOENT;
    return SyncFileAndDirectory(file.Get(), path);
}

bool DeleteBackupFile(const std::string& path)
{
    if (FaultInjected(FileStep::DeleteBackup, EACCES))
        return false;
    return unlink(path.c_str()) == 0;
}
