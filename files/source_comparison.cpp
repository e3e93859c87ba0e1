/*
 * Compares output with the old file piece by piece through one buffer; `same` carries the verdict
 * between calls and, once false, stays so until Restart.
 */
#include "files/source_comparison.h"

#include <algorithm>
#include <cstring>

void SourceComparison::Compare(const char* data, std::size_t size)
{
    while (same && size > 0) {
        const std::size_t piece = std::min(size, kPiece);
        // A short read means the old file ends inside this piece, which is a difference too.
        same = ReadAt(offset, piece) == piece && std::memcmp(buffer.get(), data, piece) == 0;
        offset += static_cast<off_t>(piece);
        data += piece;
        size -= piece;
    }
}

bool SourceComparison::Same()
{
    if (!same)
        return false;
    // A failed read also returns 0, like the end of the file, but clears `same`; hence `same` is
    // tested again after the read.
    const bool atEnd = ReadAt(offset, 1) == 0;
    return atEnd && same;
}

// A read that fails counts as a difference: the file is then rewritten.
std::size_t SourceComparison::ReadAt(off_t at, std::size_t size)
{
    if (!buffer)
        buffer.reset(new char[kPiece]);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t count = system.ReadAt(source, buffer.get() + got, size - got, at + static_cast<off_t>(got));
        if (count < 0) {
            same = false;
            return got;
        }
        if (count == 0)
            break;
        got += static_cast<std::size_t>(count);
    }
    return got;
}
