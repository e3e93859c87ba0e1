/*
 * One worker thread sleeps until items wait or the end is announced, then takes the whole queue
 * and destroys it.
 */
#include "processing/background_release.h"

#include <system_error>

BackgroundRelease::BackgroundRelease()
{
    try {
        worker = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
        // No thread: what is handed on is let go of at once instead.
    }
}

BackgroundRelease::~BackgroundRelease()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ending = true;
    }
    handed.notify_one();
    if (worker.joinable())
        worker.join();
}

void BackgroundRelease::Hand(std::unique_ptr<Item> item)
{
    if (!worker.joinable())
        return;  // `item` goes here
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiting.push_back(std::move(item));
    }
    handed.notify_one();
}

void BackgroundRelease::Work()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        handed.wait(lock, [this] { return ending || !waiting.empty(); });
        std::vector<std::unique_ptr<Item>> batch;
        // Swapping empties the queue under the lock, so the destructors run by `clear` hold no
        // lock and Hand never waits for them.
        batch.swap(waiting);
        lock.unlock();
        batch.clear();
        lock.lock();
        // Items handed over while the batch was being freed are still taken before the thread
        // ends.
        if (ending && waiting.empty())
            return;
    }
}
