/*
 * Holds a file's raw bytes in one buffer, with the start and length of each line in two parallel
 * vectors, so that a line is handed out as a view without copying. Load and Assign replace the
 * buffer and index it anew, while Truncate shortens all three together. A view taken earlier must
 * not be used after any of these calls.
 */
#include "processing/text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "processing/file_descriptor.h"

bool TextLines::Load(const std::string& path)
{
    Clear();
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        return false;
    // One byte more than the file's size lets a single read meet the end.
    struct stat info;
    const bool sized = fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
    bytes.resize(sized ? static_cast<std::size_t>(info.st_size) + 1 : 65536);

    std::size_t used = 0;
    for (;;) {
        // A full buffer has to grow first: a read of zero bytes returns 0, which would pass for
        // the end of the file.
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        ssize_t count = read(file.Get(), &bytes[used], bytes.size() - used);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            Clear();
            return false;
        }
        used += static_cast<std::size_t>(count);
    }
    bytes.resize(used);
    IndexLines();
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
    starts.clear();
    lengths.clear();
}

void TextLines::Truncate(std::size_t count)
{
    if (count >= starts.size())
        return;
    // The last kept line loses its terminator too: "a\nbc\n" cut to one line leaves "a".
    bytes.resize(count == 0 ? 0 : starts[count - 1] + lengths[count - 1]);
    starts.resize(count);
    lengths.resize(count);
}

void TextLines::IndexLines()
{
    starts.clear();
    lengths.clear();
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t pos = 0;
    while (pos < size) {
        std::size_t end = pos;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        starts.push_back(pos);
        lengths.push_back(end - pos);
        if (end == size)
            break;
        // CR LF is stepped over as one: in "a\r\nb" the lines start at 0 and 3, with no empty line
        // between.
        const bool crLf = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n';
        pos = end + (crLf ? 2 : 1);
    }
}
