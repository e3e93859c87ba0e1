#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "files/deferred_reporter.h"

// Work on a list of units (files), several at once, that looks to its caller
// exactly like a run of one unit after the other: each unit's reports and
// result are handed on in the list's order. The caller's thread does the
// handing on, so its reporter needs no locking.
class ParallelRun {
public:
    // Does unit `index` on worker `worker` (0 up to the worker count), whose
    // state (a parsed command, say) no other worker touches; reports go to
    // `reporter`. Returns the unit's result for the caller.
    using Unit = std::function<int(std::size_t index, unsigned worker, ProblemReporter& reporter)>;
    // Receives each unit's result, in order, after its reports.
    using ResultSink = std::function<void(std::size_t index, int result)>;
    // Starts a thread that runs `work`; throws (std::system_error) where the
    // system refuses one.
    using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

    // Starts min(workers, units) workers (at least one). A thread the system
    // refuses means one worker fewer; where it refuses even the first, the
    // caller's thread does the units itself, one in each HandOn. Workers take
    // no asynchronous signal: those reach the caller's thread. With
    // `niceness` above 0 each worker runs that many nice steps below the
    // caller (at most to 19), so that a thread which must answer, a window's,
    // gets the processor first.
    ParallelRun(std::size_t units, unsigned workers, Unit unit, int niceness = 0,
                const ThreadStarter& startThread = StartThread);
    // Stops as Stop does and waits for the units in progress.
    ~ParallelRun();
    ParallelRun(const ParallelRun&) = delete;
    ParallelRun& operator=(const ParallelRun&) = delete;

    // No unit starts after this; those in progress finish.
    void Stop();

    // Hands on the units finished next in order, waiting up to `wait` when
    // none is. An exception that ended a unit is thrown here, in its turn.
    void HandOn(ProblemReporter& reporter, const ResultSink& sink, std::chrono::milliseconds wait);
    // True once every unit that started has been handed on and no more will start.
    bool Over() const;

    // Units handed on so far, and units never started (after Stop).
    std::size_t HandedOn() const;
    std::size_t NotStarted() const;
    // The units in progress now, lowest first.
    std::vector<std::size_t> Running() const;

    // The workers that run, threads or the caller's own.
    unsigned Workers() const;

    // One worker for each processor the caller may run on.
    static unsigned DefaultWorkers();
    static std::thread StartThread(std::function<void()> work);

private:
    enum class State { Waiting, Running, Done };
    struct Slot {
        State state = State::Waiting;
        int result = 0;
        DeferredReporter reports;
        std::exception_ptr failure;
    };

    void Work(unsigned worker, int niceness);
    // Runs the next unit on `worker`, unlocking `lock` meanwhile; false when
    // none is left to start.
    bool RunNext(unsigned worker, std::unique_lock<std::mutex>& lock);
    bool OverLocked() const;

    // The slot of a unit started and not yet handed on.
    Slot& SlotOf(std::size_t index) { return slots[index - nextToHandOn]; }

    Unit unit;
    const std::size_t units;
    mutable std::mutex mutex;
    std::condition_variable changed;
    // The units from nextToHandOn up to nextToStart: a run over a hundred
    // thousand units costs what those in flight do, not a slot each at once.
    std::deque<Slot> slots;
    std::size_t nextToStart = 0;
    std::size_t nextToHandOn = 0;
    bool stopped = false;
    std::vector<std::thread> threads;
};
