/*
 * Maps a regular file read-only and keeps its descriptor open beside the mapping, because its
 * present size, its holes and the sampled blocks are asked of the file, not of the mapped bytes.
 * Open drops what was held before, notes the file's identity and modification time, maps it and
 * reads the samples; Changed later compares the file with these. A failed Open leaves the object
 * as empty as Close does.
 */
#include "files/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>

#include "files/shrink_guard.h"

namespace {

// What Changed compares: a small file whole, a larger one in blocks spread
// evenly from its first byte to its last.
constexpr std::uint64_t kWholeSampleLimit = 64 * 1024;
// Sixteen blocks of 4096 bytes make 64 KiB, so sampling a huge file reads no more than the largest
// file compared whole.
constexpr std::uint64_t kSampleBlocks = 16;
constexpr std::uint64_t kSampleBlock = 4096;

bool ReadAt(int fd, char* into, std::uint64_t length, std::uint64_t offset)
{
    // pread may give fewer bytes than asked for, so the rest is asked for again from where it
    // stopped.
    while (length > 0) {
        const ssize_t got = pread(fd, into, static_cast<std::size_t>(length), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;  // the end came early: what is missing reads as nothing
        into += got;
        length -= static_cast<std::uint64_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::uint64_t PageSize()
{
    static const std::uint64_t size = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

bool MappedFile::Open(const std::string& path)
{
    Close();
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);  // a FIFO must not block
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
        Close();
        errno = error;
        return false;
    }
    device = info.st_dev;
    inode = info.st_ino;
    modified = info.st_mtim;
    const std::uint64_t length = static_cast<std::uint64_t>(info.st_size);
    // mmap refuses a length of zero, so an empty file stays open with no mapping and null data.
    if (length == 0)
        return true;
    if (length > std::numeric_limits<std::size_t>::max()) {
        Close();
        errno = EFBIG;
        return false;
    }
    void* mapped = mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
        // Close makes system calls that may overwrite errno, so the cause is kept across it.
        const int error = errno;
        Close();
        errno = error;
        return false;
    }
    data = static_cast<const char*>(mapped);
    size = length;
    guard = ShrinkGuard::Guard(data, static_cast<std::size_t>(size));
    if (!ReadSamples(samples)) {
        const int error = errno;
        Close();
        errno = error;
        return false;
    }
    return true;
}

void MappedFile::Close()
{
    // The guard goes before the mapping, so that none is left on addresses the system may hand out
    // again.
    ShrinkGuard::Unguard(guard);
    guard = -1;
    if (data)
        munmap(const_cast<char*>(data), static_cast<std::size_t>(size));
    if (fd >= 0)
        close(fd);
    fd = -1;
    data = nullptr;
    size = 0;
    device = 0;
    inode = 0;
    modified = {};
    samples.clear();
}

std::uint64_t MappedFile::DataFrom(std::uint64_t offset) const
{
    if (offset >= size)
        return size;
    // This moves the descriptor's own offset, which does no harm as pread is given its offset each
    // time.
    const off_t found = lseek(fd, static_cast<off_t>(offset), SEEK_DATA);
    // In a file that has grown, the next data may lie past the mapped bytes, hence the cap.
    if (found >= 0)
        return std::min(size, static_cast<std::uint64_t>(found));
    // ENXIO: nothing but a hole up to the end. Anything else (no support for
    // holes): take the bytes as they come.
    return errno == ENXIO ? size : offset;
}

void MappedFile::Release(std::uint64_t from, std::uint64_t to) const
{
    const std::uint64_t page = PageSize();
    // Rounded inwards, so that bytes outside the range keep their pages: with pages of 4096,
    // [5000, 13000) lets go of [8192, 12288).
    from = (from + page - 1) / page * page;
    to = std::min(to, size) / page * page;
    if (data && from < to)
        madvise(const_cast<char*>(data) + from, static_cast<std::size_t>(to - from), MADV_DONTNEED);
}

bool MappedFile::Shrunk() const
{
    struct stat info;
    return fd >= 0 && fstat(fd, &info) == 0 && static_cast<std::uint64_t>(info.st_size) < size;
}

bool MappedFile::ReadSamples(std::string& into) const
{
    const bool whole = size <= kWholeSampleLimit;
    const std::uint64_t block = whole ? size : kSampleBlock;
    const std::uint64_t count = whole ? 1 : kSampleBlocks;
    // Zeros where a block cannot be read whole: a shorter file reads otherwise.
    into.assign(static_cast<std::size_t>(block * count), '\0');
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t last = size - block;
        // The last block is placed from the end, as the rounded step would miss it: for 100000
        // bytes the step is 95904 / 15 = 6393, and 15 steps reach only 95895.
        const std::uint64_t offset = whole ? 0 : i + 1 == count ? last : last / (count - 1) * i;
        if (!ReadAt(fd, &into[static_cast<std::size_t>(block * i)], block, offset))
            return false;
    }
    return true;
}

bool MappedFile::Changed() const
{
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0)
        return false;
    const std::uint64_t now = static_cast<std::uint64_t>(info.st_size);
    // A file that grew skips the time test, since appending moves the time as well; the samples,
    // placed by the mapped size, then decide.
    if (now < size || (now == size && !SameTime(info.st_mtim, modified)))
        return true;
    std::string read;
    // Samples that cannot be read count as a change.
    return !ReadSamples(read) || read != samples;
}
