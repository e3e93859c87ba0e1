/*
 * Runs the check in one thread, started by the constructor, that answers through two atomic flags
 * and is stopped through a third.
 */
#include "files/background_utf8_check.h"

#include <fcntl.h>
#include <unistd.h>

#include "files/file_system.h"
#include "files/utf8_content.h"

BackgroundUtf8Check::BackgroundUtf8Check(FileDescriptor opened) : file(std::move(opened))
{
    worker = std::thread([this] { Run(); });
}

BackgroundUtf8Check::~BackgroundUtf8Check()
{
    // The join must follow, since destroying a thread that is still joinable ends the program.
    stop.store(true, std::memory_order_relaxed);
    WaitUntilDone();
}

void BackgroundUtf8Check::WaitUntilDone()
{
    if (worker.joinable())
        worker.join();
}

void BackgroundUtf8Check::Run()
{
    // Read once, in order: the pages need not stay in the cache.
    posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    bool utf8 = true;
    if (lseek(file.Get(), 0, SEEK_SET) == 0 && ReadsAsUtf8(RealFileSystem(), file.Get(), utf8, &stop) && !utf8)
        notUtf8.store(true, std::memory_order_release);
    posix_fadvise(file.Get(), 0, 0, POSIX_FADV_DONTNEED);
    file.Reset();
    // Set last, so that whoever sees `done` also sees the final `notUtf8`.
    done.store(true, std::memory_order_release);
}
