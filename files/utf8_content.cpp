#include "files/utf8_content.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "language/utf8_text.h"

// Each block is read in behind the unfinished sequence the last one ended
// with, and checked where it lies: the bytes are copied only by the read.
bool ReadsAsUtf8(FileSystem& system, int fd, bool& utf8, const std::atomic<bool>* stop)
{
    constexpr std::size_t kBlock = std::size_t(1) << 18;
    constexpr std::size_t kRoom = 3;  // for an unfinished sequence
    std::unique_ptr<char[]> buffer(new char[kRoom + kBlock]);
    std::size_t carried = 0;
    utf8 = true;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        const ssize_t count = system.Read(fd, buffer.get() + carried, kBlock);
        if (count < 0)
            return false;
        if (count == 0)
            break;
        const std::string_view text(buffer.get(), carried + static_cast<std::size_t>(count));
        const std::size_t tail = UnfinishedUtf8Tail(text);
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
