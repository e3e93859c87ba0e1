#pragma once

#include <sys/types.h>

#include <time.h>

#include <cstdint>
#include <string>

// A regular file mapped whole and read-only, as it was when it was opened.
// Pages are read from the file only when touched, so mapping a file far
// larger than memory costs nothing until its bytes are looked at. Pages past
// the end of a file that shrank since read as NUL bytes (see ShrinkGuard).
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { Close(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Opens and maps `path`. False (errno set) when it cannot be opened, is
    // not a regular file or cannot be mapped. An empty file has no bytes.
    bool Open(const std::string& path);
    void Close();

    const char* Data() const { return data; }
    std::uint64_t Size() const { return size; }
    // The file that was opened, whatever its name names by now.
    dev_t Device() const { return device; }
    ino_t Inode() const { return inode; }

    // Where the file's data goes on from `offset`: `offset` itself unless a
    // hole starts there (a hole reads as NUL bytes and holds no line end);
    // the size when only a hole follows.
    std::uint64_t DataFrom(std::uint64_t offset) const;

    // Lets go of the whole pages in [from, to); they are read from the file
    // again when touched. Keeps a scan through a huge file from staying resident.
    void Release(std::uint64_t from, std::uint64_t to) const;

    // Whether the file is now smaller than when it was mapped: somebody
    // else truncated it. The bytes past its new end then read as NUL bytes
    // (instead of ending the program with SIGBUS), so what is shown is no
    // longer what the file holds.
    bool Shrunk() const;

    // Whether the bytes mapped may no longer be those the file held when
    // it was opened: it shrank; it was written without growing (its
    // modification time moved while its size stayed); or one of the blocks
    // read at opening (all of a small file) reads otherwise now, as after
    // a rewrite in the same clock tick, or a truncation followed by new
    // writes past the old end. A file that only grew is not changed: its
    // mapped bytes stay what they were.
    bool Changed() const;

private:
    // The blocks compared by Changed, read from the descriptor into `into`.
    bool ReadSamples(std::string& into) const;

    int fd = -1;  // kept for finding holes
    const char* data = nullptr;
    std::uint64_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    std::string samples;
    int guard = -1;  // the ShrinkGuard ticket of the mapping
};
