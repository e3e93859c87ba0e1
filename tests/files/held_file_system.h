#pragma once

#include <fcntl.h>

#include <condition_variable>
#include <mutex>

#include "files/file_system.h"

// The real file system, except that the creation of every new file waits
// until the test lets go: so the test knows which files are in progress when
// it stops a run. Safe for several threads.
class HeldFileSystem : public FileSystem {
public:
    int Open(int directory, const char* name, int flags, mode_t mode) override
    {
        if ((flags & O_CREAT) == 0)
            return FileSystem::Open(directory, name, flags, mode);
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++waiting;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
        }
        return FileSystem::Open(directory, name, flags, mode);
    }
    // Blocks until `count` creations wait.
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
