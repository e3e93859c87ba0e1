#include "files/shrink_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace {

// One guarded range. Written under a version count that is odd while a
// writer is at it (a sequence lock), so that the signal handler reads a
// range whole without taking a lock.
struct Range {
    std::atomic<bool> taken{false};
    std::atomic<unsigned> version{0};
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
              "the SIGBUS handler reads the ranges without locks");

Range ranges[ShrinkGuard::kGuards];
std::uintptr_t pageSize = 0;
struct sigaction previous;
std::once_flag installed;

// Only the thread that took the range writes it.
void Write(Range& range, std::uintptr_t start, std::uintptr_t end)
{
    const unsigned version = range.version.load(std::memory_order_relaxed);
    range.version.store(version + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    range.start.store(start, std::memory_order_relaxed);
    range.end.store(end, std::memory_order_relaxed);
    range.version.store(version + 2, std::memory_order_release);
}

// The guarded range holding `address` into [start, end); false when none does.
bool Find(std::uintptr_t address, std::uintptr_t& start, std::uintptr_t& end)
{
    for (Range& range : ranges) {
        const unsigned before = range.version.load(std::memory_order_acquire);
        start = range.start.load(std::memory_order_relaxed);
        end = range.end.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (before % 2 == 0 && range.version.load(std::memory_order_relaxed) == before && start <= address &&
            address < end)
            return true;
    }
    return false;
}

// A fault that is none of ours, handled as if this handler were not there.
void PassOn(int signal, siginfo_t* info, void* context)
{
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    } else {
        // The default action; SIGBUS stays blocked until the handler
        // returns, so the raised one ends the program right after, even
        // when the signal came from kill() and no fault would recur.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(SIGBUS, &fallback, nullptr);
        raise(SIGBUS);
    }
}

// Async-signal-safe: no allocation, no lock, only mmap and sigaction.
void OnBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    std::uintptr_t start = 0, end = 0;
    if (info && info->si_code == BUS_ADRERR && Find(reinterpret_cast<std::uintptr_t>(info->si_addr), start, end)) {
        // Every page from here on lies past the file's end too: zero pages
        // over all of them at once, rather than one fault per page.
        const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(info->si_addr) & ~(pageSize - 1);
        if (mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS,
                 -1, 0) != MAP_FAILED) {
            errno = savedErrno;
            return;
        }
    }
    PassOn(signal, info, context);
    errno = savedErrno;
}

void Install()
{
    pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(SIGBUS, &action, &previous);
}

}  // namespace

int ShrinkGuard::Guard(const void* start, std::size_t length)
{
    std::call_once(installed, Install);
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t to = from + (length + pageSize - 1) / pageSize * pageSize;
    for (int ticket = 0; ticket < kGuards; ++ticket) {
        bool free = false;
        if (ranges[ticket].taken.compare_exchange_strong(free, true, std::memory_order_acq_rel)) {
            Write(ranges[ticket], from, to);
            return ticket;
        }
    }
    return -1;
}

void ShrinkGuard::Unguard(int ticket)
{
    if (ticket < 0 || ticket >= kGuards)
        return;
    Write(ranges[ticket], 0, 0);
    ranges[ticket].taken.store(false, std::memory_order_release);
}
