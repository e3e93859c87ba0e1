#include "files/text_presence.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/retry_interrupted.h"

namespace {

constexpr std::size_t kBlockSize = std::size_t(1) << 18;

}  // namespace

bool FileHoldsText(int fd, off_t from, std::string_view text, bool& holds, const std::atomic<bool>* cancel)
{
    holds = true;
    // Each block begins with the last text.size() - 1 bytes of the one
    // before, so that a text across two blocks is found.
    const std::size_t carried = text.size() - 1;
    // One block for each thread, kept: a tree of small files would
    // otherwise pay for clearing a fresh one each time.
    thread_local std::vector<char> block;
    if (block.size() < kBlockSize + carried)
        block.resize(kBlockSize + carried);
    std::size_t kept = 0;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return true;
        const ssize_t got = RetryInterrupted([&] { return pread(fd, block.data() + kept, kBlockSize, from); });
        if (got < 0)
            return false;
        if (got == 0) {
            holds = false;
            return true;
        }
        from += got;
        const std::size_t size = kept + static_cast<std::size_t>(got);
        if (memmem(block.data(), size, text.data(), text.size()))
            return true;
        kept = std::min(carried, size);
        std::memmove(block.data(), block.data() + size - kept, kept);
    }
}
