#include "files/line_reader.h"

#include "language/utf8_text.h"

#include <algorithm>
#include <cstring>

LineReader::LineReader(int fd, FileSystem& system, std::size_t blockSize)
    : fd(fd), system(system), buffer(new char[blockSize]), capacity(blockSize)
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
                if (after < end && buffer[after] == '\n')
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
    if (begin > 0) {
        std::memmove(buffer.get(), buffer.get() + begin, end - begin);
        for (Finder* finder : {&lf, &cr}) {
            if (finder->found != kNone)
                finder->found = finder->found >= begin ? finder->found - begin : kNone;
            finder->scannedTo = std::max(finder->scannedTo, begin) - begin;
        }
        end -= begin;
        utf8CheckedTo = utf8CheckedTo > begin ? utf8CheckedTo - begin : 0;
        begin = 0;
    }
    if (end == capacity) {
        std::unique_ptr<char[]> larger(new char[capacity * 2]);
        std::memcpy(larger.get(), buffer.get(), end);
        buffer = std::move(larger);
        capacity *= 2;
    }
    ssize_t count = system.Read(fd, buffer.get() + end, capacity - end);
    if (count < 0) {
        failed = true;
        atEnd = true;
        return false;
    }
    if (count == 0)
        atEnd = true;
    end += static_cast<std::size_t>(count);
    holdsAscii = IsAscii(std::string_view(buffer.get(), end));
    if (watchingUtf8 && !notUtf8)
        CheckUtf8();
    const std::size_t crAt = Find(cr);
    crFreeEnd = crAt == kNone ? end : crAt;
    return true;
}

// The bytes read since the last check, up to a sequence the next block may
// complete; at the end of the input nothing is left unfinished.
void LineReader::CheckUtf8()
{
    if (holdsAscii) {
        utf8CheckedTo = end;
        return;
    }
    const std::string_view fresh(buffer.get() + utf8CheckedTo, end - utf8CheckedTo);
    const std::size_t tail = atEnd ? 0 : UnfinishedUtf8Tail(fresh);
    notUtf8 = !IsValidUtf8(fresh.substr(0, fresh.size() - tail));
    utf8CheckedTo = end - tail;
}
