#include "files/text_lines.h"

#include "language/utf8_text.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/file_descriptor.h"
#include "files/regular_file.h"

bool TextLines::Load(const std::string& path, std::string& reason, FileSystem& system)
{
    Clear();
    struct stat info;
    FileDescriptor file = OpenRegularFile(system, AT_FDCWD, path, 0, info, reason);
    if (!file.IsOpen())
        return false;
    // One byte more than the file's size lets a single read meet the end.
    if (!ReadFrom(file.Get(), static_cast<std::size_t>(info.st_size) + 1, SIZE_MAX, reason, system))
        return false;
    IndexLines();
    return true;
}

// A line is known whole once the next one has started: only then is a CR
// at the end of what was read known to be a line end of its own or the
// first half of CR LF.
bool TextLines::LoadFirst(const std::string& path, std::size_t count, std::string& reason, FileSystem& system,
                          FileDescriptor* opened)
{
    Clear();
    struct stat info;
    FileDescriptor file = OpenRegularFile(system, AT_FDCWD, path, 0, info, reason);
    if (!file.IsOpen())
        return false;
    if (count > 0) {
        if (!ReadFrom(file.Get(), kFirstBlock, count, reason, system))
            return false;
        IndexStarts();
        Truncate(count);
    }
    utf8 = IsValidUtf8(bytes);
    if (opened)
        *opened = std::move(file);
    return true;
}

// Reads the file to its end into `bytes`, starting with room for `room` bytes
// and doubling the room whenever it fills; it stops early once the room
// holds more than `enoughLines` lines.
bool TextLines::ReadFrom(int file, std::size_t room, std::size_t enoughLines, std::string& reason,
                         FileSystem& system)
{
    bytes.resize(room);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (enoughLines != SIZE_MAX) {
                IndexStarts();
                if (Count() > enoughLines)
                    break;
            }
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t count = system.Read(file, &bytes[used], bytes.size() - used);
        if (count == 0)
            break;
        if (count < 0) {
            reason = SystemReason(errno);
            Clear();
            return false;
        }
        used += static_cast<std::size_t>(count);
    }
    bytes.resize(used);
    return true;
}

void TextLines::Assign(std::string newBytes)
{
    bytes = std::move(newBytes);
    IndexLines();
}

void TextLines::Clear()
{
    bytes.clear();
    wide = false;
    narrowStarts.clear();
    wideStarts.clear();
}

// The line ends after the last line are gone with it: the bytes now end
// where that line's text does.
void TextLines::Truncate(std::size_t count)
{
    if (count >= Count())
        return;
    bytes.resize(count == 0 ? 0 : StartOf(count - 1) + Line(count - 1).size());
    narrowStarts.resize(std::min(count, narrowStarts.size()));
    wideStarts.resize(std::min(count, wideStarts.size()));
}

namespace {

// The first `c` in [from, end), or null.
const char* Find(const char* from, const char* end, char c)
{
    return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
}

// Calls `atStart` with the position of each line's first byte in `bytes`.
// The next LF and the next CR are each searched for only once they are
// passed, so that every byte is looked at once for each.
template <typename AtStart>
void ForEachLineStart(const std::string& bytes, AtStart atStart)
{
    const char* const data = bytes.data();
    const char* const end = data + bytes.size();
    const char* line = data;
    const char* nextLf = Find(line, end, '\n');
    const char* nextCr = Find(line, end, '\r');
    while (line != end) {
        atStart(static_cast<std::size_t>(line - data));
        if (nextLf && nextLf < line)
            nextLf = Find(line, end, '\n');
        if (nextCr && nextCr < line)
            nextCr = Find(line, end, '\r');
        const char* stop = !nextCr || (nextLf && nextLf < nextCr) ? nextLf : nextCr;
        if (!stop)
            return;
        if (stop == nextCr && stop + 1 == nextLf)
            stop = nextLf;  // CR LF
        line = stop + 1;
    }
}

template <typename Offset>
void CollectLineStarts(const std::string& bytes, std::vector<Offset>& starts)
{
    std::size_t count = 0;
    ForEachLineStart(bytes, [&count](std::size_t) { ++count; });
    starts.reserve(count);
    ForEachLineStart(bytes, [&starts](std::size_t start) { starts.push_back(static_cast<Offset>(start)); });
}

}  // namespace

void TextLines::IndexLines()
{
    utf8 = IsValidUtf8(bytes);
    IndexStarts();
}

void TextLines::IndexStarts()
{
    narrowStarts = {};
    wideStarts = {};
    wide = bytes.size() > UINT32_MAX;
    if (wide)
        CollectLineStarts(bytes, wideStarts);
    else
        CollectLineStarts(bytes, narrowStarts);
}
