#pragma once

#include <condition_variable>
#include <mutex>

#include "files/file_system.h"

// The real file system, except that every move aside waits until the test
// lets go: so the test knows which files are in progress when it stops a
// run. Safe for several threads.
class HeldFileSystem : public FileSystem {
public:
    int RenameNoReplace(int fromDirectory, const char* from, int toDirectory, const char* to) override
    {
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++waiting;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
        }
        return FileSystem::RenameNoReplace(fromDirectory, from, toDirectory, to);
    }
    // Blocks until `count` moves aside wait.
    void WaitForHeld(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return waiting >= count; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool released = false;
};
