#include "files/utf8_content.h"

#include <unistd.h>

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

bool ReadsAsUtf8(FileSystem& system, int fd, bool& utf8)
{
    constexpr std::size_t kBlock = std::size_t(1) << 18;
    std::unique_ptr<char[]> block(new char[kBlock]);
    std::string text;  // an unfinished sequence, then the block
    utf8 = true;
    for (;;) {
        const ssize_t count = system.Read(fd, block.get(), kBlock);
        if (count < 0)
            return false;
        if (count == 0)
            break;
        text.append(block.get(), static_cast<std::size_t>(count));
        const std::size_t tail = UnfinishedTail(text);
        if (!IsValidUtf8(std::string_view(text).substr(0, text.size() - tail))) {
            utf8 = false;
            break;
        }
        text.erase(0, text.size() - tail);
    }
    if (utf8 && !text.empty())
        utf8 = false;  // the file ends inside a sequence
    return lseek(fd, 0, SEEK_SET) == 0;
}
