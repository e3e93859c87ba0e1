#include "files/parallel_run.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "files/signals_blocked.h"

namespace {

// On Linux a nice value belongs to one thread: this lowers the caller's
// alone. Where it cannot, the thread keeps the priority it has.
void LowerThreadPriority(int steps)
{
    const id_t thread = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        setpriority(PRIO_PROCESS, thread, std::min(current + steps, 19));
}

}  // namespace

// The processors this process may run on (as taskset or a container
// allows), else every one the system has: more workers than that only take
// turns, and take the processor from the caller's thread.
unsigned ParallelRun::DefaultWorkers()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::thread ParallelRun::StartThread(std::function<void()> work)
{
    return std::thread(std::move(work));
}

ParallelRun::ParallelRun(std::size_t units, unsigned workers, Unit unit, int niceness,
                         const ThreadStarter& startThread)
    : unit(std::move(unit)), units(units)
{
    const std::size_t count = units == 0 ? 0 : std::max<std::size_t>(1, std::min<std::size_t>(workers, units));
    threads.reserve(count);
    // Threads inherit the mask they are started with.
    SignalsBlocked blocked;
    for (std::size_t worker = 0; worker < count; ++worker) {
        try {
            threads.push_back(startThread([this, worker, niceness] { Work(static_cast<unsigned>(worker), niceness); }));
        } catch (...) {
            // Out of threads (or of memory for one): the workers started do
            // the rest. An exception here would leave them running unjoined.
            break;
        }
    }
}

ParallelRun::~ParallelRun()
{
    Stop();
    for (std::thread& thread : threads)
        thread.join();
}

void ParallelRun::Stop()
{
    std::lock_guard<std::mutex> lock(mutex);
    stopped = true;
}

unsigned ParallelRun::Workers() const
{
    return std::max<unsigned>(1, static_cast<unsigned>(threads.size()));
}

void ParallelRun::Work(unsigned worker, int niceness)
{
    if (niceness > 0)
        LowerThreadPriority(niceness);
    std::unique_lock<std::mutex> lock(mutex);
    while (RunNext(worker, lock)) {
    }
    changed.notify_all();
}

bool ParallelRun::RunNext(unsigned worker, std::unique_lock<std::mutex>& lock)
{
    if (stopped || nextToStart == units)
        return false;
    const std::size_t index = nextToStart++;
    slots.emplace_back();
    slots.back().state = State::Running;
    lock.unlock();
    DeferredReporter reports;
    int result = 0;
    std::exception_ptr failure;
    try {
        result = unit(index, worker, reports);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    Slot& slot = SlotOf(index);
    slot.reports = std::move(reports);
    slot.result = result;
    slot.failure = failure;
    slot.state = State::Done;
    changed.notify_all();
    return true;
}

bool ParallelRun::OverLocked() const
{
    return nextToHandOn == nextToStart && (stopped || nextToStart == units);
}

bool ParallelRun::Over() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return OverLocked();
}

void ParallelRun::HandOn(ProblemReporter& reporter, const ResultSink& sink, std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (threads.empty())
        RunNext(0, lock);
    changed.wait_for(lock, wait, [this] {
        return OverLocked() || (!slots.empty() && slots.front().state == State::Done);
    });
    while (!slots.empty() && slots.front().state == State::Done) {
        const std::size_t index = nextToHandOn++;
        Slot slot = std::move(slots.front());
        slots.pop_front();
        lock.unlock();
        if (slot.failure)
            std::rethrow_exception(slot.failure);
        slot.reports.HandOnTo(reporter);
        if (sink)
            sink(index, slot.result);
        lock.lock();
    }
}

std::size_t ParallelRun::HandedOn() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return nextToHandOn;
}

std::size_t ParallelRun::NotStarted() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return units - nextToStart;
}

std::vector<std::size_t> ParallelRun::Running() const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::size_t> running;
    for (std::size_t index = nextToHandOn; index < nextToStart; ++index) {
        if (slots[index - nextToHandOn].state == State::Running)
            running.push_back(index);
    }
    return running;
}
