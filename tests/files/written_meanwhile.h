#pragma once

// Other programs' writes to a file that a test holds open: in place over its
// bytes, with or without a cut first, and in the same clock tick.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

// Writes `bytes` over the file from its start, as an editor saving in place
// does; with `cutFirst` it is first cut to nothing, as log rotation by
// copying and truncating does before new lines arrive.
inline void WriteOver(const std::string& path, const std::string& bytes, bool cutFirst = false)
{
    const int fd = open(path.c_str(), O_WRONLY | (cutFirst ? O_TRUNC : 0));
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (wrote <= 0) {
            close(fd);
            throw std::runtime_error("cannot write " + path);
        }
        done += static_cast<std::size_t>(wrote);
    }
    close(fd);
}

// The file's modification time, to be put back as if nothing had moved it.
inline timespec ModificationTime(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        throw std::runtime_error("cannot look at " + path);
    return info.st_mtim;
}

inline void SetModificationTime(const std::string& path, const timespec& when)
{
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path);
}
