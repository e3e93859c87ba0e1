#include "files/utf8_content.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "language/utf8_text.h"

namespace {

// The bytes at the end of `text` that may be the start of a sequence the
// next block completes: up to three, from the last byte that is no
// continuation byte.
std::size_t UnfinishedTail(std::string_view text)
{
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0u) == 0x80u)
            continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace

// Each block is read in behind the unfinished sequence the last one ended
// with, and checked where it lies: the bytes are copied only by the read.
bool ReadsAsUtf8(FileSystem& system, int fd, bool& utf8)
{
    constexpr std::size_t kBlock = std::size_t(1) << 18;
    constexpr std::size_t kRoom = 3;  // for an unfinished sequence
    std::unique_ptr<char[]> buffer(new char[kRoom + kBlock]);
    std::size_t carried = 0;
    utf8 = true;
    for (;;) {
        const ssize_t count = system.Read(fd, buffer.get() + carried, kBlock);
        if (count < 0)
            return false;
        if (count == 0)
            break;
        const std::string_view text(buffer.get(), carried + static_cast<std::size_t>(count));
        const std::size_t tail = UnfinishedTail(text);
        if (!IsValidUtf8(text.substr(0, text.size() - tail))) {
            utf8 = false;
            break;
        }
        std::memmove(buffer.get(), text.data() + text.size() - tail, tail);
        carried = tail;
    }
    if (utf8 && carried > 0)
        utf8 = false;  // the file ends inside a sequence
    return lseek(fd, 0, SEEK_SET) == 0;
}
