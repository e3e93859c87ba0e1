/*
 * Carries out file work through thin virtual wrappers over Linux system calls, so that a subclass
 * can stand in for any of them. Calls that a signal may cut short go through RetryInterrupted,
 * while the rest pass straight to the system. Names are looked up relative to an open directory
 * descriptor, except in Resolve, which takes a whole path. The class holds no data, so one shared
 * object serves all callers, and errors travel in errno, which has to survive until the caller
 * reads it.
 */
#include "files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "files/retry_interrupted.h"

bool FileSystem::Resolve(const std::string& path, std::string& resolved)
{
    // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
    // On failure `resolved` keeps its old value.
    std::unique_ptr<char, decltype(&std::free)> result(realpath(path.c_str(), nullptr), &std::free);
    if (!result)
        return false;
    resolved = result.get();
    return true;
}

int FileSystem::Open(int directory, const char* name, int flags, mode_t mode)
{
    return RetryInterrupted([&] { return openat(directory, name, flags, mode); });
}

int FileSystem::StatAt(int directory, const char* name, struct stat& info, int flags)
{
    return fstatat(directory, name, &info, flags);
}

int FileSystem::Stat(int fd, struct stat& info)
{
    return fstat(fd, &info);
}

namespace {

// renameat2(2), which the C library of older systems does not wrap.
int RenameAt2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned flags)
{
#ifdef SYS_renameat2
    return static_cast<int>(syscall(SYS_renameat2, fromDirectory, from, toDirectory, to, flags));
#else
    (void)fromDirectory, (void)from, (void)toDirectory, (void)to, (void)flags;
    // The same error a kernel without this call gives, so callers meet one case whether the build
    // or the running system lacks it.
    errno = ENOSYS;
    return -1;
#endif
}

}  // namespace

int FileSystem::RenameNoReplace(int fromDirectory, const char* from, int toDirectory, const char* to)
{
    constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
    return RenameAt2(fromDirectory, from, toDirectory, to, kNoReplace);
}

int FileSystem::Link(int fromDirectory, const char* from, int toDirectory, const char* to)
{
    // With flags 0 a symbolic link at `from` is not followed: the new name is for the link itself.
    return linkat(fromDirectory, from, toDirectory, to, 0);
}

int FileSystem::Rename(int fromDirectory, const char* from, int toDirectory, const char* to)
{
    return renameat(fromDirectory, from, toDirectory, to);
}

int FileSystem::Exchange(int fromDirectory, const char* from, int toDirectory, const char* to)
{
    constexpr unsigned kExchange = 2;  // RENAME_EXCHANGE
    return RenameAt2(fromDirectory, from, toDirectory, to, kExchange);
}

int FileSystem::Unlink(int directory, const char* name)
{
    return unlinkat(directory, name, 0);
}

ssize_t FileSystem::Read(int fd, char* buffer, std::size_t size)
{
    return RetryInterrupted([&] { return ::read(fd, buffer, size); });
}

ssize_t FileSystem::ReadAt(int fd, char* buffer, std::size_t size, off_t offset)
{
    return RetryInterrupted([&] { return ::pread(fd, buffer, size, offset); });
}

ssize_t FileSystem::Write(int fd, const char* data, std::size_t size)
{
    return RetryInterrupted([&] { return ::write(fd, data, size); });
}

int FileSystem::Sync(int fd)
{
    return RetryInterrupted([&] { return fsync(fd); });
}

int FileSystem::StartWriteBack(int fd)
{
    // Offset 0 with length 0 covers the file from its start to its end.
    return RetryInterrupted([&] { return sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); });
}

int FileSystem::SyncFileSystem(int fd)
{
    return RetryInterrupted([&] { return syncfs(fd); });
}

int FileSystem::Truncate(int fd, off_t size)
{
    return RetryInterrupted([&] { return ftruncate(fd, size); });
}

int FileSystem::Lock(int fd, int operation)
{
    return RetryInterrupted([&] { return flock(fd, operation); });
}

int FileSystem::ListNames(int directory, std::vector<std::string>& names)
{
    // Opening "." anew gives the listing its own read position and a descriptor that closedir may
    // close; the caller's `directory` stays open and unmoved.
    const int own = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return -1;
    DIR* listing = fdopendir(own);
    if (!listing) {
        close(own);
        return -1;
    }
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    // Saved because closedir may overwrite it. After a failure, the names read so far remain in
    // `names`, which is appended to and not cleared.
    const int error = errno;
    closedir(listing);
    errno = error;
    return error == 0 ? 0 : -1;
}

int FileSystem::ChangeOwner(int fd, uid_t owner, gid_t group)
{
    return fchown(fd, owner, group);
}

int FileSystem::ChangeMode(int fd, mode_t mode)
{
    return fchmod(fd, mode);
}

ssize_t FileSystem::ListAttributes(int fd, char* names, std::size_t size)
{
    return flistxattr(fd, names, size);
}

ssize_t FileSystem::GetAttribute(int fd, const char* name, void* value, std::size_t size)
{
    return fgetxattr(fd, name, value, size);
}

int FileSystem::SetAttribute(int fd, const char* name, const void* value, std::size_t size)
{
    // Flags 0 creates the attribute or replaces an existing one.
    return fsetxattr(fd, name, value, size, 0);
}

FileSystem& RealFileSystem()
{
    static FileSystem real;
    return real;
}

bool WriteWhole(FileSystem& system, int fd, const char* data, std::size_t size)
{
    // With 10 bytes to write and a first count of 4, the next call starts at the fifth byte with
    // size 6. A size of 0 succeeds without any write.
    while (size > 0) {
        const ssize_t count = system.Write(fd, data, size);
        if (count < 0)
            return false;
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}
