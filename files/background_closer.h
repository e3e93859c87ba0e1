#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "files/file_descriptor.h"

// Closes descriptors on threads of its own. The last close of a file whose
// names are all gone frees its blocks, and on a disk that discards freed
// blocks that waits for the device: a rewrite that replaced a file hands
// the old one here rather than wait. Closing it after the rename, not by
// the rename, also keeps that wait out of the folder's lock, which every
// other rename and lookup in the folder needs.
class BackgroundCloser {
public:
    // Up to `most` descriptors wait; past that a descriptor is closed at
    // once by the caller. Threads the system refuses mean fewer closers, and
    // with none the caller closes everything.
    BackgroundCloser(unsigned threads, std::size_t most);
    // Closes what still waits, then ends the threads.
    ~BackgroundCloser();
    BackgroundCloser(const BackgroundCloser&) = delete;
    BackgroundCloser& operator=(const BackgroundCloser&) = delete;

    void Close(FileDescriptor descriptor);

private:
    void Work();

    const std::size_t most;
    std::mutex mutex;
    std::condition_variable waiting;
    std::deque<int> descriptors;
    bool ending = false;
    std::vector<std::thread> threads;
};
