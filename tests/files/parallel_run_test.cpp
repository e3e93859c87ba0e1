/*
 * Checks how ParallelRun spreads numbered units over worker threads and hands their reports and
 * results back. The workers call the unit function, while the test's thread calls HandOn, by way
 * of HandOnAll, and receives everything in the order of the units, whatever order they finished
 * in. Variables that a unit function captures are shared with the workers, so they are atomic,
 * guarded by a mutex or written by one unit each. Other tests cover stopping, a throwing unit,
 * refused threads, niceness and the default number of workers.
 */
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "files/parallel_run.h"
#include "files/recording_reporter.h"

namespace {

using namespace std::chrono_literals;

// Hands on everything until the run is over.
void HandOnAll(ParallelRun& run, ProblemReporter& reporter, std::vector<int>& results)
{
    while (!run.Over())
        run.HandOn(reporter, [&](std::size_t, int result) { results.push_back(result); }, 50ms);
}

TEST(ParallelRun, ReportsAndResultsComeInTheListsOrder)
{
    const std::size_t kUnits = 24;
    std::atomic<int> busy[3] = {};
    std::atomic<bool> shared{false};
    // The sleep goes 4, 3, 2, 1, 0 ms and round again, so unit 4 can well finish before unit 0,
    // and the order seen below must come from HandOn. A busy count that is not 0 on entry means
    // that another unit is still running under the same worker number.
    ParallelRun run(kUnits, 3, [&](std::size_t index, unsigned worker, ProblemReporter& reporter) {
        if (busy[worker]++ != 0)
            shared = true;
        reporter.Warning("unit " + std::to_string(index) + " begins");
        // Early units take longest, so they finish last.
        std::this_thread::sleep_for(std::chrono::milliseconds((kUnits - index) % 5));
        reporter.FileError(FileErrorKind::WriteFailed, std::to_string(index), {});
        --busy[worker];
        return static_cast<int>(index) * 10;
    });
    RecordingReporter reporter;
    std::vector<int> results;
    HandOnAll(run, reporter, results);

    std::vector<std::string> expectedTexts;
    std::vector<int> expectedResults;
    for (std::size_t index = 0; index < kUnits; ++index) {
        expectedTexts.push_back("unit " + std::to_string(index) + " begins");
        expectedTexts.push_back(FileErrorText(FileErrorKind::WriteFailed, std::to_string(index)));
        expectedResults.push_back(static_cast<int>(index) * 10);
    }
    EXPECT_EQ(reporter.texts, expectedTexts);
    EXPECT_EQ(results, expectedResults);
    EXPECT_FALSE(shared) << "two units ran at once on one worker";
    EXPECT_EQ(run.NotStarted(), 0u);
}

TEST(ParallelRun, StopLetsTheUnitsInProgressFinishAndStartsNoMore)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t started = 0;
    bool released = false;
    ParallelRun run(10, 2, [&](std::size_t index, unsigned, ProblemReporter&) {
        std::unique_lock<std::mutex> lock(mutex);
        ++started;
        // Wakes all, because the test's thread and the other unit wait on the same condition
        // variable for different things; a single wake-up could go to the wrong one.
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        return static_cast<int>(index);
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return started == 2; });
    }
    EXPECT_EQ(run.Running(), (std::vector<std::size_t>{0, 1}));
    // Both units are still blocked here, so neither worker is free to take unit 2 before the stop:
    // 2 of 10 are handed on and 8 never start.
    run.Stop();
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    changed.notify_all();
    RecordingReporter reporter;
    std::vector<int> results;
    HandOnAll(run, reporter, results);
    EXPECT_EQ(results, (std::vector<int>{0, 1}));
    EXPECT_EQ(run.HandedOn(), 2u);
    EXPECT_EQ(run.NotStarted(), 8u);
}

TEST(ParallelRun, AFailureIsThrownInItsTurn)
{
    ParallelRun run(4, 2, [](std::size_t index, unsigned, ProblemReporter& reporter) -> int {
        if (index == 1)
            throw std::bad_alloc();
        reporter.Warning(std::to_string(index));
        return 0;
    });
    RecordingReporter reporter;
    std::vector<int> results;
    // The exception of unit 1 leaves HandOn on this thread, after unit 0 was handed on. Units 2
    // and 3 may have run by then, but their reports must not appear.
    EXPECT_THROW(HandOnAll(run, reporter, results), std::bad_alloc);
    EXPECT_EQ(reporter.texts, std::vector<std::string>{"0"});
}

// Starts `allowed` threads, then refuses every further one as a system out
// of processes does.
ParallelRun::ThreadStarter RefusingAfter(std::size_t allowed)
{
    // The count lives in the returned function, so each starter counts for itself. With allowed 2,
    // the calls that find 0 and 1 start a thread, and the one that finds 2 throws.
    return [allowed, started = std::size_t(0)](std::function<void()> work) mutable {
        if (started++ >= allowed)
            throw std::system_error(EAGAIN, std::generic_category(), "Resource temporarily unavailable");
        return std::thread(std::move(work));
    };
}

// A refused thread means a worker fewer; with none at all the caller's own
// thread does the units. Either way every unit runs once, in the list's order.
TEST(ParallelRun, ARefusedThreadLeavesFewerWorkers)
{
    const std::size_t kUnits = 12;
    const std::thread::id caller = std::this_thread::get_id();
    for (std::size_t allowed : {0, 1, 2, 3}) {
        std::mutex mutex;
        std::set<unsigned> workers;
        std::set<std::thread::id> threads;
        ParallelRun run(kUnits, 3, [&](std::size_t index, unsigned worker, ProblemReporter& reporter) {
            std::lock_guard<std::mutex> lock(mutex);
            workers.insert(worker);
            threads.insert(std::this_thread::get_id());
            reporter.Warning(std::to_string(index));
            return static_cast<int>(index);
        }, 0, RefusingAfter(allowed));
        RecordingReporter reporter;
        std::vector<int> results;
        HandOnAll(run, reporter, results);

        std::vector<int> expectedResults;
        std::vector<std::string> expectedTexts;
        for (std::size_t index = 0; index < kUnits; ++index) {
            expectedResults.push_back(static_cast<int>(index));
            expectedTexts.push_back(std::to_string(index));
        }
        EXPECT_EQ(results, expectedResults) << allowed << " threads allowed";
        EXPECT_EQ(reporter.texts, expectedTexts) << allowed << " threads allowed";
        // With no thread allowed the caller counts as the one worker, hence at least 1.
        EXPECT_EQ(run.Workers(), std::max<std::size_t>(allowed, 1)) << allowed << " threads allowed";
        // The set is sorted, so its last element is the highest worker number; numbers have to
        // stay below the workers that really started, not below the 3 asked for.
        EXPECT_LT(*workers.rbegin(), run.Workers()) << allowed << " threads allowed";
        EXPECT_EQ(threads.count(caller), allowed == 0 ? 1u : 0u) << allowed << " threads allowed";
    }
}

// Without a thread of its own, the caller does one unit per HandOn, so that
// Stop between two still leaves the rest untouched.
TEST(ParallelRun, TheCallersOwnWorkStopsBetweenUnits)
{
    ParallelRun run(5, 2, [](std::size_t index, unsigned, ProblemReporter&) { return static_cast<int>(index); }, 0,
                    RefusingAfter(0));
    RecordingReporter reporter;
    std::vector<int> results;
    // This single call does unit 0 on the test's own thread, even with no time to wait; the stop
    // then leaves units 1 to 4.
    run.HandOn(reporter, [&](std::size_t, int result) { results.push_back(result); }, 0ms);
    run.Stop();
    HandOnAll(run, reporter, results);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(run.NotStarted(), 4u);
}

TEST(ParallelRun, NoUnitIsOverAtOnce)
{
    ParallelRun run(0, 4, [](std::size_t, unsigned, ProblemReporter&) { return 1; });
    EXPECT_TRUE(run.Over());
}

int ThreadNice()
{
    // On Linux each thread has its own nice value, so the thread's id is passed; the process id
    // would give the main thread's value.
    return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

TEST(ParallelRun, WorkersRunTheGivenNiceStepsBelowTheCallerAlone)
{
    const int caller = ThreadNice();
    // For a caller at 0 the expected values are 0, 5 and 19. The highest nice value is 19, and 40
    // steps go past it even from the lowest, -20.
    const struct {
        int niceness;
        int expected;
    } cases[] = {{0, caller}, {5, std::min(caller + 5, 19)}, {40, 19}};
    for (const auto& row : cases) {
        // Nice values lie between -20 and 19, so -100 would show a unit that never ran. Each unit
        // writes its own element, which needs no lock.
        std::vector<int> seen(4, -100);
        ParallelRun run(4, 2, [&](std::size_t index, unsigned, ProblemReporter&) {
            seen[index] = ThreadNice();
            return 0;
        }, row.niceness);
        RecordingReporter reporter;
        std::vector<int> results;
        HandOnAll(run, reporter, results);
        EXPECT_EQ(seen, std::vector<int>(4, row.expected)) << "niceness " << row.niceness;
        EXPECT_EQ(ThreadNice(), caller) << "niceness " << row.niceness;
    }
}

// In a thread of its own, so that the test's thread keeps its processors.
unsigned DefaultWorkersOn(const std::vector<int>& processors)
{
    // Stays 0 if the processors cannot be set, which matches no expected count. The join comes
    // before the return, so the value is final when read.
    unsigned workers = 0;
    std::thread([&] {
        cpu_set_t only;
        CPU_ZERO(&only);
        for (int processor : processors)
            CPU_SET(processor, &only);
        if (sched_setaffinity(0, sizeof only, &only) == 0)
            workers = ParallelRun::DefaultWorkers();
    }).join();
    return workers;
}

TEST(ParallelRun, DefaultWorkersAreTheProcessorsTheCallerMayUse)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> processors;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (CPU_ISSET(processor, &allowed))
            processors.push_back(processor);
    }
    EXPECT_EQ(ParallelRun::DefaultWorkers(), processors.size());
    for (std::size_t count : {std::size_t(1), std::size_t(2), std::size_t(3)}) {
        if (count > processors.size())
            break;
        // Takes the last processors of the list: with 0 to 7 allowed and a count of 2, these are 6
        // and 7. The worker count must follow how many are allowed, not their numbers.
        const std::vector<int> some(processors.end() - count, processors.end());
        EXPECT_EQ(DefaultWorkersOn(some), count) << count << " processors allowed";
    }
}

}  // namespace
