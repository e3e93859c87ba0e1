#pragma once

#include <cerrno>
#include <functional>
#include <string>

#include "files/file_system.h"

// The real file system with the test's say before each call: the test may
// change the files, or fail the call with an errno. A failed write first
// writes half of its bytes, as a disk that fills up part-way does.
class FaultyFileSystem : public FileSystem {
public:
    enum class Call {
        Resolve, Open, StatAt, Stat, Rename, Link, Unlink, Read, Write, Sync,
        ChangeOwner, ChangeMode, ListAttributes, GetAttribute, SetAttribute,
        RenameOver, ReadAt, SyncFileSystem, Truncate, Lock, ListNames, Exchange,
    };
    struct Step {
        Call call;
        std::string name;  // the name the call concerns; empty for a descriptor
        int flags;         // open(2) flags of an Open
        int number;        // counts the calls from 0
    };
    // Returns 0 to let the call run, or the errno to fail it with; may also
    // throw, as a call that runs out of memory would, or as a process killed
    // before the call never makes it.
    std::function<int(const Step& step)> before;
    int calls = 0;

    bool Resolve(const std::string& path, std::string& resolved) override
    {
        return !Failed(Call::Resolve, path.c_str()) && FileSystem::Resolve(path, resolved);
    }
    int Open(int directory, const char* name, int flags, mode_t mode) override
    {
        return Failed(Call::Open, name, flags) ? -1 : FileSystem::Open(directory, name, flags, mode);
    }
    int StatAt(int directory, const char* name, struct stat& info, int flags) override
    {
        return Failed(Call::StatAt, name) ? -1 : FileSystem::StatAt(directory, name, info, flags);
    }
    int Stat(int fd, struct stat& info) override { return Failed(Call::Stat) ? -1 : FileSystem::Stat(fd, info); }
    int RenameNoReplace(int fromDirectory, const char* from, int toDirectory, const char* to) override
    {
        return Failed(Call::Rename, from) ? -1 : FileSystem::RenameNoReplace(fromDirectory, from, toDirectory, to);
    }
    int Link(int fromDirectory, const char* from, int toDirectory, const char* to) override
    {
        return Failed(Call::Link, from) ? -1 : FileSystem::Link(fromDirectory, from, toDirectory, to);
    }
    int Rename(int fromDirectory, const char* from, int toDirectory, const char* to) override
    {
        return Failed(Call::RenameOver, from) ? -1 : FileSystem::Rename(fromDirectory, from, toDirectory, to);
    }
    int Exchange(int fromDirectory, const char* from, int toDirectory, const char* to) override
    {
        return Failed(Call::Exchange, from) ? -1 : FileSystem::Exchange(fromDirectory, from, toDirectory, to);
    }
    int Unlink(int directory, const char* name) override
    {
        return Failed(Call::Unlink, name) ? -1 : FileSystem::Unlink(directory, name);
    }
    ssize_t Read(int fd, char* buffer, std::size_t size) override
    {
        return Failed(Call::Read) ? -1 : FileSystem::Read(fd, buffer, size);
    }
    ssize_t ReadAt(int fd, char* buffer, std::size_t size, off_t offset) override
    {
        return Failed(Call::ReadAt) ? -1 : FileSystem::ReadAt(fd, buffer, size, offset);
    }
    ssize_t Write(int fd, const char* data, std::size_t size) override
    {
        const int error = Ask(Call::Write, "", 0);
        if (error == 0)
            return FileSystem::Write(fd, data, size);
        if (size > 1)
            (void)FileSystem::Write(fd, data, size / 2);
        errno = error;
        return -1;
    }
    int Sync(int fd) override { return Failed(Call::Sync) ? -1 : FileSystem::Sync(fd); }
    int SyncFileSystem(int fd) override
    {
        return Failed(Call::SyncFileSystem) ? -1 : FileSystem::SyncFileSystem(fd);
    }
    int Truncate(int fd, off_t size) override { return Failed(Call::Truncate) ? -1 : FileSystem::Truncate(fd, size); }
    int Lock(int fd, int operation) override { return Failed(Call::Lock) ? -1 : FileSystem::Lock(fd, operation); }
    int ListNames(int directory, std::vector<std::string>& names) override
    {
        return Failed(Call::ListNames) ? -1 : FileSystem::ListNames(directory, names);
    }
    int ChangeOwner(int fd, uid_t owner, gid_t group) override
    {
        return Failed(Call::ChangeOwner) ? -1 : FileSystem::ChangeOwner(fd, owner, group);
    }
    int ChangeMode(int fd, mode_t mode) override
    {
        return Failed(Call::ChangeMode) ? -1 : FileSystem::ChangeMode(fd, mode);
    }
    ssize_t ListAttributes(int fd, char* names, std::size_t size) override
    {
        return Failed(Call::ListAttributes) ? -1 : FileSystem::ListAttributes(fd, names, size);
    }
    ssize_t GetAttribute(int fd, const char* name, void* value, std::size_t size) override
    {
        return Failed(Call::GetAttribute, name) ? -1 : FileSystem::GetAttribute(fd, name, value, size);
    }
    int SetAttribute(int fd, const char* name, const void* value, std::size_t size) override
    {
        return Failed(Call::SetAttribute, name) ? -1 : FileSystem::SetAttribute(fd, name, value, size);
    }

private:
    int Ask(Call call, const char* name, int flags)
    {
        const Step step{call, name ? name : "", flags, calls++};
        return before ? before(step) : 0;
    }
    bool Failed(Call call, const char* name = "", int flags = 0)
    {
        const int error = Ask(call, name, flags);
        if (error != 0)
            errno = error;
        return error != 0;
    }
};

// Fails the `occurrence`-th call (from 1) that `matches`, once, with `error`.
inline std::function<int(const FaultyFileSystem::Step&)> FailOnce(
    std::function<bool(const FaultyFileSystem::Step&)> matches, int error, int occurrence = 1)
{
    return [matches, error, occurrence, seen = 0](const FaultyFileSystem::Step& step) mutable {
        return matches(step) && ++seen == occurrence ? error : 0;
    };
}
