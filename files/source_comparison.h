#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>

#include "files/file_system.h"

// Tells whether a new file comes out byte for byte as the file it is made
// from, while it is written: each piece of output is compared with the old
// file's bytes at the same place, read with pread, until the first
// difference; after that nothing more is read. So a file that changes early
// is read about once, and only a file that turns out unchanged (or changes
// late) is read twice, the second time from the cache.
class SourceComparison {
public:
    SourceComparison(int source, FileSystem& system) : source(source), system(system) {}

    // The next `size` bytes of output.
    void Compare(const char* data, std::size_t size);
    // Whether the output so far is the whole old file, no more and no less.
    bool Same();
    // The output starts again from its first byte.
    void Restart()
    {
        offset = 0;
        same = true;
    }

private:
    // Fills the buffer with up to `size` bytes from `offset`; how many came.
    std::size_t ReadAt(off_t at, std::size_t size);

    static constexpr std::size_t kPiece = std::size_t(1) << 16;
    int source;
    FileSystem& system;
    std::unique_ptr<char[]> buffer;
    off_t offset = 0;
    bool same = true;
};
