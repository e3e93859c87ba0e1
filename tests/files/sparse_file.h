#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

enum class SparseFile { Written, HolesFilled, Failed };

// Writes `head`, then leaves a hole up to `offset` and writes `tail` there.
// HolesFilled: the file system keeps no holes, so the file really takes that
// much room (more than 64 MiB on disk).
inline SparseFile WriteSparseFile(const std::string& path, const std::string& head, std::uint64_t offset,
                                  const std::string& tail)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return SparseFile::Failed;
    struct stat info;
    const bool written = write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                         pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(offset)) ==
                             static_cast<ssize_t>(tail.size()) &&
                         fstat(fd, &info) == 0;
    close(fd);
    if (!written)
        return SparseFile::Failed;
    return static_cast<std::uint64_t>(info.st_blocks) * 512 > (std::uint64_t(64) << 20) ? SparseFile::HolesFilled
                                                                                        : SparseFile::Written;
}
