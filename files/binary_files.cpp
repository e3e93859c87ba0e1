/*
 * Tells text files from binary ones by their first bytes, for one open file, one path or a whole
 * list. The list is cut into units that worker threads take, each file going through the same
 * check as a single path, while the calling thread waits until the run is over. Results and
 * reasons share the index of their path.
 */
#include "files/binary_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "files/file_descriptor.h"
#include "files/folder_walk.h"
#include "files/parallel_run.h"
#include "files/regular_file.h"
#include "files/retry_interrupted.h"

namespace {

// Files a worker takes at once: a hand-off for each file would cost more
// than reading its head.
constexpr std::size_t kFilesPerUnit = 256;

}  // namespace

bool HeadLooksBinary(int fd, bool& binary)
{
    char head[kBinaryCheckSize];
    // Reading at offset 0 with pread leaves the descriptor's own position alone, so a caller can
    // go on reading from where it was.
    const ssize_t got = RetryInterrupted([&] { return pread(fd, head, sizeof head, 0); });
    if (got < 0)
        return false;
    binary = LooksBinary(head, static_cast<std::size_t>(got));
    return true;
}

FileHead ReadFileHead(const std::string& path, std::string& reason)
{
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info;
    if (!file.IsOpen() || fstat(file.Get(), &info) != 0) {
        reason = SystemReason(errno);
        return FileHead::Unreadable;
    }
    // Checked before any read, so a FIFO or device is never read from.
    if (!S_ISREG(info.st_mode))
        return FileHead::NotRegular;
    bool binary = false;
    if (!HeadLooksBinary(file.Get(), binary)) {
        reason = SystemReason(errno);
        return FileHead::Unreadable;
    }
    return binary ? FileHead::Binary : FileHead::Text;
}

std::vector<FileHead> ReadFileHeads(const std::vector<std::string>& paths, const std::vector<bool>& which,
                                    unsigned workers, std::vector<std::string>& reasons)
{
    std::vector<FileHead> heads(paths.size(), FileHead::Text);
    reasons.assign(paths.size(), std::string());
    // Rounded up so that a last, partly filled unit counts: 600 files give 855 / 256 = 3 units,
    // the third ending at 600 instead of 768.
    const std::size_t units = (paths.size() + kFilesPerUnit - 1) / kFilesPerUnit;
    // Each unit writes only its own files' entries.
    ParallelRun run(units, workers, [&](std::size_t unit, unsigned, ProblemReporter&) {
        const std::size_t end = std::min(paths.size(), (unit + 1) * kFilesPerUnit);
        for (std::size_t index = unit * kFilesPerUnit; index < end; ++index) {
            if (which[index])
                heads[index] = ReadFileHead(paths[index], reasons[index]);
        }
        return 0;
    });
    DeferredReporter unused;
    while (!run.Over())
        run.HandOn(unused, nullptr, std::chrono::milliseconds(100));
    return heads;
}
