/*
 * Passes descriptors from callers to worker threads through a queue under one mutex. Close queues
 * a descriptor or closes it on the spot; Work takes them out in order and closes each with the
 * mutex released, so that a slow close holds up nobody. The destructor sets `ending`, and the
 * threads empty the queue before they return.
 */
#include "files/background_closer.h"

#include <system_error>

#include "files/signals_blocked.h"

BackgroundCloser::BackgroundCloser(unsigned count, std::size_t most) : most(most)
{
    // Threads inherit the mask they are started with.
    SignalsBlocked blocked;
    for (unsigned thread = 0; thread < count; ++thread) {
        try {
            threads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

BackgroundCloser::~BackgroundCloser()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ending = true;
    }
    waiting.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void BackgroundCloser::Close(FileDescriptor descriptor)
{
    if (!descriptor.IsOpen())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!threads.empty() && descriptors.size() < most) {
            // The queue holds bare numbers: ownership is given up here and taken again in Work.
            descriptors.push_back(descriptor.Release());
            waiting.notify_one();
            return;
        }
    }
    descriptor.Reset();
}

void BackgroundCloser::Work()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        waiting.wait(lock, [this] { return ending || !descriptors.empty(); });
        // Empty after the wait means that `ending` is set.
        if (descriptors.empty())
            return;
        FileDescriptor closing(descriptors.front());
        descriptors.pop_front();
        lock.unlock();
        closing.Reset();
        lock.lock();
    }
}
