/*
 * Splits bytes in memory into lines by remembering the next LF and the next CR apart, so the
 * nearer one ends the line and the other is kept for later lines. A line cut off by the limit
 * keeps its start, and the next call searches on from where the last one stopped. Once the bytes
 * are used up Next would go on giving empty lines, so AtEnd has to be asked first.
 */
#include "files/line_scanner.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

LineScanner::LineScanner(const char* data, std::uint64_t size, std::uint64_t lineStart)
    : data(data), size(size), start(lineStart), searched(lineStart)
{
}

std::uint64_t LineScanner::Find(Finder& finder, std::uint64_t limit)
{
    if (finder.found != kNone && finder.found >= searched)
        return finder.found;
    const std::uint64_t from = std::max(searched, finder.scannedTo);
    if (from >= limit)
        return kNone;
    const void* hit = std::memchr(data + from, finder.byte, static_cast<std::size_t>(limit - from));
    if (hit) {
        finder.found = static_cast<std::uint64_t>(static_cast<const char*>(hit) - data);
        finder.scannedTo = finder.found + 1;
    } else {
        finder.found = kNone;
        finder.scannedTo = limit;
    }
    return finder.found;
}

bool LineScanner::Next(std::uint64_t limit)
{
    limit = std::min(limit, size);
    const std::uint64_t end = std::min(Find(lf, limit), Find(cr, limit));
    if (end >= limit && limit < size) {
        searched = std::max(searched, limit);
        return false;
    }
    lineStart = start;
    if (end >= limit) {  // the last line, without an end
        lineEnd = size;
        start = searched = size;
        return true;
    }
    lineEnd = end;
    start = end + 1;
    // This may read the byte at the limit itself, so that a CR LF is not split: "a\r\nb" with
    // limit 2 gives the line [0, 1) and the next start 3.
    if (data[end] == '\r' && start < size && data[start] == '\n')
        ++start;
    searched = start;
    return true;
}

void LineScanner::NextLine()
{
    while (!Next(searched + kWindow)) {
    }
}

void LineScanner::SkipTo(std::uint64_t offset)
{
    searched = std::max(searched, std::min(offset, size));
}
