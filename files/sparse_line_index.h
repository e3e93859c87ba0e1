#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// Where some lines of a file start, found by one writer thread while others
// read. Kept are the start of every 1024th line and of any line that starts
// a mebibyte or more after the last one kept, so that any line is found by a
// scan of at most 1023 lines or one mebibyte from a kept start, while the
// index stays far smaller than the file. Offsets are 64-bit.
class SparseLineIndex {
public:
    static constexpr std::uint64_t kLineStride = 1024;
    static constexpr std::uint64_t kByteStride = std::uint64_t(1) << 20;

    struct Checkpoint {
        std::uint64_t line;
        std::uint64_t start;
    };
    struct Progress {
        std::uint64_t lines = 0;     // lines whose end has been found
        std::uint64_t scannedTo = 0;  // bytes looked at so far
        bool complete = false;        // `lines` is the count
    };

    // Writer: whether the start of `line` at `start` is to be kept, given the
    // last one kept (pending ones included).
    static bool Keeps(const Checkpoint& last, std::uint64_t line, std::uint64_t start)
    {
        return line % kLineStride == 0 || start - last.start >= kByteStride;
    }
    // Writer: adds `checkpoints` (in order, after those there) and the progress.
    void Publish(const std::vector<Checkpoint>& checkpoints, const Progress& progress);

    Progress Snapshot() const;
    // The last kept start at or before `line` and, when there is one, the
    // first kept start after it.
    void Around(std::uint64_t line, Checkpoint& before, Checkpoint& after, bool& hasAfter) const;
    // Blocks until the writer has published a complete progress.
    void WaitUntilComplete() const;
    std::uint64_t CheckpointCount() const;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable completed;
    std::vector<Checkpoint> checkpoints{{0, 0}};
    Progress progress;
};
