#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// The system calls of file work. The file code takes one of these as a
// parameter: the real one by default, and in tests a subclass that fails
// any call or changes the files between two of them. Each call returns what
// its system call returns (-1 with errno set on failure); an interrupted
// call (EINTR) is retried.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // realpath(3): the absolute name with every link, "." and ".." resolved.
    virtual bool Resolve(const std::string& path, std::string& resolved);
    virtual int Open(int directory, const char* name, int flags, mode_t mode = 0);      // openat
    virtual int StatAt(int directory, const char* name, struct stat& info, int flags);  // fstatat
    virtual int Stat(int fd, struct stat& info);                                         // fstat
    // renameat2 with RENAME_NOREPLACE: never replaces an entry at `to`.
    virtual int RenameNoReplace(int fromDirectory, const char* from, int toDirectory, const char* to);
    virtual int Link(int fromDirectory, const char* from, int toDirectory, const char* to);  // linkat
    // renameat: replaces whatever `to` names, in one step.
    virtual int Rename(int fromDirectory, const char* from, int toDirectory, const char* to);
    // renameat2 with RENAME_EXCHANGE: the two names swap their files in one step.
    virtual int Exchange(int fromDirectory, const char* from, int toDirectory, const char* to);
    virtual int Unlink(int directory, const char* name);                                     // unlinkat
    virtual ssize_t Read(int fd, char* buffer, std::size_t size);
    virtual ssize_t ReadAt(int fd, char* buffer, std::size_t size, off_t offset);  // pread
    virtual ssize_t Write(int fd, const char* data, std::size_t size);
    virtual int Sync(int fd);  // fsync
    virtual int SyncFileSystem(int fd);  // syncfs: everything written to the file system that holds fd
    // sync_file_range(SYNC_FILE_RANGE_WRITE): starts writing fd's data to
    // disk on the calling thread and returns without waiting for it.
    virtual int StartWriteBack(int fd);
    virtual int Truncate(int fd, off_t size);  // ftruncate
    virtual int Lock(int fd, int operation);   // flock
    // The names in `directory` but "." and "..", in the order the system gives them.
    virtual int ListNames(int directory, std::vector<std::string>& names);
    virtual int ChangeOwner(int fd, uid_t owner, gid_t group);  // fchown
    virtual int ChangeMode(int fd, mode_t mode);               // fchmod
    virtual ssize_t ListAttributes(int fd, char* names, std::size_t size);                       // flistxattr
    virtual ssize_t GetAttribute(int fd, const char* name, void* value, std::size_t size);       // fgetxattr
    virtual int SetAttribute(int fd, const char* name, const void* value, std::size_t size);     // fsetxattr
};

// The file system as it is.
FileSystem& RealFileSystem();

// Writes all of `size` bytes, going on after short writes; false (errno
// set) when a write fails.
bool WriteWhole(FileSystem& system, int fd, const char* data, std::size_t size);
