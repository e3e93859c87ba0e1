#include "files/line_reader.h"

#include "language/utf8_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// The offset of the last byte among `size` at `bytes` that is not ASCII,
// looked for 32 bytes at a time from the end; `size` when all are ASCII.
std::size_t LastNonAscii(const char* bytes, std::size_t size)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::size_t at = size;
    while (at >= 32) {
        std::uint64_t words[4];
        std::memcpy(words, bytes + at - 32, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) & kHigh)
            break;
        at -= 32;
    }
    while (at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at - 8, sizeof word);
        if (word & kHigh)
            break;
        at -= 8;
    }
    while (at > 0) {
        --at;
        if (static_cast<unsigned char>(bytes[at]) >= 0x80)
            return at;
    }
    return size;
}

char* Allocate(std::size_t size)
{
    char* bytes = static_cast<char*>(std::malloc(size));
    if (!bytes)
        throw std::bad_alloc();
    return bytes;
}

}  // namespace

LineReader::LineReader(int fd, FileSystem& system, std::size_t blockSize)
    : fd(fd), system(system), buffer(Allocate(blockSize)), blockSize(blockSize), capacity(blockSize)
{
}

std::size_t LineReader::Find(Finder& finder) const
{
    if (finder.found != kNone && finder.found >= begin)
        return finder.found;
    std::size_t from = std::max(begin, finder.scannedTo);
    const void* hit = from < end ? std::memchr(buffer.get() + from, finder.byte, end - from) : nullptr;
    if (hit) {
        finder.found = static_cast<std::size_t>(static_cast<const char*>(hit) - buffer.get());
        finder.scannedTo = finder.found + 1;
    } else {
        finder.found = kNone;
        finder.scannedTo = end;
    }
    return finder.found;
}

bool LineReader::NextAnyEnd(std::string_view& line)
{
    for (;;) {
        const std::size_t lfAt = Find(lf);
        const std::size_t crAt = Find(cr);
        const std::size_t stop = std::min(lfAt, crAt);
        if (stop != kNone) {
            std::size_t after = stop + 1;
            if (stop == crAt) {
                // Whether LF follows is known only once the next block is in.
                if (after == end && !atEnd) {
                    if (!Refill())
                        return false;
                    continue;
                }
                if (after < end && buffer.get()[after] == '\n')
                    ++after;
            }
            line = std::string_view(buffer.get() + begin, stop - begin);
            lineEnd = after - stop == 2 ? std::string_view("\r\n") : stop == crAt ? "\r" : kLf;
            begin = after;
            return true;
        }
        if (atEnd) {
            if (begin == end)
                return false;
            line = std::string_view(buffer.get() + begin, end - begin);
            lineEnd = {};
            begin = end;
            return true;
        }
        if (!Refill())
            return false;
    }
}

bool LineReader::HasLine()
{
    while (begin == end && !atEnd) {
        if (!Refill())
            return false;
    }
    return begin < end;
}

bool LineReader::NextLfLines(char*& lines, std::size_t& size)
{
    if (begin >= crFreeEnd)
        return false;
    char* const from = buffer.get() + begin;
    const char* lastLf = from + (crFreeEnd - begin);
    while (lastLf != from && lastLf[-1] != '\n')
        --lastLf;
    if (lastLf == from)
        return false;
    lines = from;
    size = static_cast<std::size_t>(lastLf - from);
    begin += size;
    lineEnd = kLf;
    return true;
}

// Moves the unfinished line to the front, grows the buffer only when that
// line fills it, and reads what follows.
bool LineReader::Refill()
{
    crFreeEnd = 0;
    if (begin > 0)
        DropConsumed();
    if (capacity < blockSize)
        Resize(blockSize);
    if (end == capacity) {
        if (capacity >= longestLine) {
            tooLong = true;
            atEnd = true;
            return false;
        }
        Grow();
    }
    ssize_t count = system.Read(fd, buffer.get() + end, capacity - end);
    if (count < 0) {
        failed = true;
        atEnd = true;
        return false;
    }
    if (count == 0)
        atEnd = true;
    const std::size_t fresh = end;
    end += static_cast<std::size_t>(count);
    LookAtFresh(fresh);
    const std::size_t crAt = Find(cr);
    crFreeEnd = crAt == kNone ? end : crAt;
    return true;
}

// Every position kept moves down by `begin`; what lay before it is gone.
void LineReader::DropConsumed()
{
    std::memmove(buffer.get(), buffer.get() + begin, end - begin);
    auto moved = [this](std::size_t& position) {
        if (position != kNone)
            position = position >= begin ? position - begin : kNone;
    };
    for (Finder* finder : {&lf, &cr}) {
        moved(finder->found);
        finder->scannedTo = std::max(finder->scannedTo, begin) - begin;
    }
    moved(lastNonAscii);
    moved(lastNotUtf8);
    end -= begin;
    utf8CheckedTo = utf8CheckedTo > begin ? utf8CheckedTo - begin : 0;
    begin = 0;
}

// By an eighth (at least a block): large buffers are resized by the system
// moving their pages, not by copying, so growing in small steps stays cheap.
void LineReader::Grow()
{
    Resize(capacity + std::max(capacity / 8, blockSize));
}

void LineReader::Resize(std::size_t larger)
{
    char* bytes = static_cast<char*>(std::realloc(buffer.get(), larger));
    if (!bytes)
        throw std::bad_alloc();
    buffer.release();
    buffer.reset(bytes);
    capacity = larger;
}

// Only the bytes just read are looked at, so that a long line read in many
// small pieces costs time in proportion to its length.
void LineReader::LookAtFresh(std::size_t from)
{
    const std::size_t last = LastNonAscii(buffer.get() + from, end - from);
    if (last != end - from)
        lastNonAscii = from + last;
    if (checkingUtf8)
        CheckUtf8();
}

// The bytes read since the last check, up to a sequence the next block may
// complete; at the end of the input nothing is left unfinished. A byte that
// starts no well-formed sequence is noted, and the check goes on after it.
void LineReader::CheckUtf8()
{
    if (lastNonAscii == kNone || lastNonAscii < utf8CheckedTo) {
        utf8CheckedTo = end;
        return;
    }
    const std::string_view fresh(buffer.get() + utf8CheckedTo, end - utf8CheckedTo);
    const std::size_t tail = atEnd ? 0 : UnfinishedUtf8Tail(fresh);
    std::string_view rest = fresh.substr(0, fresh.size() - tail);
    for (;;) {
        const std::size_t bad = FirstInvalidUtf8(rest);
        if (bad == rest.size())
            break;
        lastNotUtf8 = static_cast<std::size_t>(rest.data() + bad - buffer.get());
        foundNotUtf8 = true;
        rest.remove_prefix(bad + 1);
    }
    utf8CheckedTo = end - tail;
}
