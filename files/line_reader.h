#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "files/file_system.h"
#include "language/line_text.h"

// Reads lines from a file descriptor in large blocks with bounded memory.
// A line ends at LF, CR LF or a lone CR (also when the CR ends one block and
// the LF starts the next); a last line without terminator is a line; empty
// input has no line. Bytes are kept as they are, NUL included, and each
// line's own terminator is told apart (LineEnd), so that it can be written
// back as it was. Only a line longer than the block makes the buffer grow,
// by an eighth at a time, so that a line of any length costs little more
// memory than itself; every byte read is looked at a bounded number of times,
// whatever the sizes the reads give.
class LineReader {
public:
    // Small enough that a block just read is still in the cache while its
    // lines are transformed (measured better than 128 KiB and 1 MiB).
    static constexpr std::size_t kDefaultBlockSize = std::size_t(1) << 18;

    explicit LineReader(int fd, FileSystem& system = RealFileSystem(),
                        std::size_t blockSize = kDefaultBlockSize);

    // Points `line` at the next line, valid until the next call; false at the
    // end of the input or after a read error.
    bool Next(std::string_view& line)
    {
        // Up to the first CR of the block only LF can end a line.
        if (begin < crFreeEnd) {
            const char* const from = buffer.get() + begin;
            const void* lfAt = std::memchr(from, '\n', crFreeEnd - begin);
            if (lfAt) {
                const char* const to = static_cast<const char*>(lfAt);
                line = std::string_view(from, static_cast<std::size_t>(to - from));
                begin = static_cast<std::size_t>(to - buffer.get()) + 1;
                lineEnd = kLf;
                return true;
            }
        }
        return NextAnyEnd(line);
    }
    bool Failed() const { return failed; }

    // A line that does not fit in `limit` bytes, its end included, ends the
    // reading: Next gives false and TooLong says why. For callers that must
    // hold each line whole and cannot afford to for a line of any length.
    void StopAtLinesLongerThan(std::size_t limit) { longestLine = limit; }
    bool TooLong() const { return tooLong; }

    // From now on each block read is checked for being UTF-8; once a byte is
    // found that is not, NotUtf8 says so (the lines go on as they are).
    void WatchUtf8()
    {
        watchingUtf8 = true;
        checkingUtf8 = true;
    }
    bool NotUtf8() const { return watchingUtf8 && foundNotUtf8; }
    // From now on each block read is checked for being UTF-8, so that Known
    // can tell which lines are.
    void CheckUtf8Lines() { checkingUtf8 = true; }

    // Whether every byte the reader holds now is ASCII, so that the lines it
    // gives until it reads on need no look for other characters.
    bool HoldsAscii() const { return lastNonAscii == kNone; }

    // What the reader knows of `lines`, one or more whole lines it gave last
    // and still holds: ASCII, valid UTF-8 (once CheckUtf8Lines or WatchUtf8
    // was called before the read), or nothing.
    KnownText Known(std::string_view lines) const
    {
        const std::size_t from = static_cast<std::size_t>(lines.data() - buffer.get());
        if (lastNonAscii == kNone || lastNonAscii < from)
            return KnownText::Ascii;
        if (checkingUtf8 && (lastNotUtf8 == kNone || lastNotUtf8 < from) && from + lines.size() <= utf8CheckedTo)
            return KnownText::ValidUtf8;
        return KnownText::Nothing;
    }

    // The terminator of the line Next gave last: "\n", "\r\n", "\r", or
    // nothing for a last line without one ("\n" before the first line).
    std::string_view LineEnd() const { return lineEnd; }

    // Whether another line follows; reads on when the block is used up.
    bool HasLine();

    // From the next read on, blocks of `size` bytes where that is more, for
    // lines shared among threads.
    void WidenBlocks(std::size_t size) { blockSize = std::max(blockSize, size); }

    // Points `lines` at the run of whole lines that the block holds from
    // here on up to its first CR, each with its LF, `size` bytes in all;
    // false when there is no such line (then Next reads on). The bytes are
    // the caller's to change until the next call.
    bool NextLfLines(char*& lines, std::size_t& size);

private:
    // Where the next occurrence of one byte lies, so that each byte of the
    // buffer is scanned for it only once.
    struct Finder {
        char byte;
        std::size_t found;
        std::size_t scannedTo;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr std::string_view kLf = "\n";

    struct FreeMemory {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    std::size_t Find(Finder& finder) const;
    bool NextAnyEnd(std::string_view& line);
    bool Refill();
    void DropConsumed();
    void Grow();
    void Resize(std::size_t larger);
    void LookAtFresh(std::size_t from);
    void CheckUtf8();

    int fd;
    FileSystem& system;
    std::unique_ptr<char, FreeMemory> buffer;
    std::size_t blockSize;
    std::size_t capacity;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t crFreeEnd = 0;  // [begin, crFreeEnd) holds no CR
    bool atEnd = false;
    bool failed = false;
    bool tooLong = false;
    std::size_t longestLine = kNone;
    bool watchingUtf8 = false;
    bool checkingUtf8 = false;
    bool foundNotUtf8 = false;
    // The last byte held that is not ASCII, and the last one that starts no
    // well-formed UTF-8 sequence; kNone when there is none.
    std::size_t lastNonAscii = kNone;
    std::size_t lastNotUtf8 = kNone;
    std::size_t utf8CheckedTo = 0;  // bytes of the buffer checked so far
    std::string_view lineEnd = kLf;
    Finder lf{'\n', kNone, 0};
    Finder cr{'\r', kNone, 0};
};
