/*
 * Shares a growing, sorted list of line starts between a writer and its readers, with one mutex
 * over both the list and the progress.
 */
#include "files/sparse_line_index.h"

#include <algorithm>

void SparseLineIndex::Publish(const std::vector<Checkpoint>& added, const Progress& now)
{
    {
        // Both change under one lock, so a reader that sees the new progress also finds its
        // checkpoints.
        std::lock_guard<std::mutex> lock(mutex);
        checkpoints.insert(checkpoints.end(), added.begin(), added.end());
        progress = now;
    }
    if (now.complete)
        completed.notify_all();
}

SparseLineIndex::Progress SparseLineIndex::Snapshot() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return progress;
}

void SparseLineIndex::Around(std::uint64_t line, Checkpoint& before, Checkpoint& after, bool& hasAfter) const
{
    std::lock_guard<std::mutex> lock(mutex);
    auto next = std::upper_bound(checkpoints.begin(), checkpoints.end(), line,
                                 [](std::uint64_t wanted, const Checkpoint& kept) { return wanted < kept.line; });
    before = *(next - 1);  // the first checkpoint is line 0
    hasAfter = next != checkpoints.end();
    if (hasAfter)
        after = *next;
}

void SparseLineIndex::WaitUntilComplete() const
{
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate returns at once when the index is already complete, and sleeps on after a
    // spurious wakeup.
    completed.wait(lock, [this] { return progress.complete; });
}

std::uint64_t SparseLineIndex::CheckpointCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return checkpoints.size();
}
