#pragma once

#include <unistd.h>

// Owns one open file descriptor and closes it when dropped.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            Reset();
            fd = other.Release();
        }
        return *this;
    }

    bool IsOpen() const { return fd >= 0; }
    int Get() const { return fd; }
    int Release()
    {
        int released = fd;
        fd = -1;
        return released;
    }
    void Reset()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Closes now and tells whether the close reported an error (some file
    // systems report failed writes only here).
    bool Close()
    {
        int closing = Release();
        return closing < 0 || ::close(closing) == 0;
    }

private:
    int fd = -1;
};
