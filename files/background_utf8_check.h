#pragma once

#include <atomic>
#include <thread>

#include "files/file_descriptor.h"

// Reads an open file through in a worker thread, a block at a time, to tell
// whether all of it is valid UTF-8. Only one block is held, whatever the
// file's size, and the pages read are not kept. Dropping it stops the
// worker at its next block.
class BackgroundUtf8Check {
public:
    // Takes the file over and starts reading it from its start.
    explicit BackgroundUtf8Check(FileDescriptor file);
    ~BackgroundUtf8Check();
    BackgroundUtf8Check(const BackgroundUtf8Check&) = delete;
    BackgroundUtf8Check& operator=(const BackgroundUtf8Check&) = delete;

    // The whole file has been read (or reading failed: then it stays as
    // good as UTF-8, as far as the preview can tell).
    bool Done() const { return done.load(std::memory_order_acquire); }
    // A byte that breaks UTF-8 was found.
    bool FoundNotUtf8() const { return notUtf8.load(std::memory_order_acquire); }
    void WaitUntilDone();

private:
    void Run();

    FileDescriptor file;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::atomic<bool> notUtf8{false};
    std::thread worker;
};
