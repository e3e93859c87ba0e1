/*
 * Shares the numbered pieces of one job between the calling thread and helper threads that wait
 * between jobs. Run posts the job under the mutex, then works on it like a helper: each thread
 * takes the next index with the lock held and does the piece with it released. The job's fields
 * are reused, so one Run must return before another begins.
 */
#include "files/fork_join_crew.h"

#include <algorithm>
#include <utility>

#include "files/signals_blocked.h"

std::thread ForkJoinCrew::StartThread(std::function<void()> work)
{
    return std::thread(std::move(work));
}

ForkJoinCrew::ForkJoinCrew(unsigned helpers, std::size_t leastPiece, ThreadStarter startThread)
    : helpers(helpers), leastPiece(std::max<std::size_t>(1, leastPiece)), startThread(std::move(startThread))
{
}

void ForkJoinCrew::StartHelpers()
{
    started = true;
    // Room is made first so that push_back need not allocate while it holds a running thread,
    // whose destruction unjoined would end the program.
    threads.reserve(helpers);
    // Threads inherit the mask they are started with.
    SignalsBlocked blocked;
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            // Each takes up jobs from the one about to be posted on.
            threads.push_back(startThread([this, seen = generation] { Help(seen); }));
        } catch (...) {
            break;  // out of threads: those started do with the caller
        }
    }
    helpers = static_cast<unsigned>(threads.size());
}

ForkJoinCrew::~ForkJoinCrew()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ending = true;
    }
    jobPosted.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void ForkJoinCrew::Run(std::size_t count, const Piece& piece)
{
    if (count > 1 && !started)
        StartHelpers();
    std::unique_lock<std::mutex> lock(mutex);
    job = &piece;
    pieces = count;
    nextPiece = 0;
    piecesDone = 0;
    failure = nullptr;
    // Helpers compare this number with the last they saw, so one that begins to wait after the
    // notify still finds the job.
    ++generation;
    if (count > 1 && !threads.empty())
        jobPosted.notify_all();
    DoPieces(lock);
    jobDone.wait(lock, [this] { return piecesDone == pieces; });
    job = nullptr;
    if (failure)
        std::rethrow_exception(std::exchange(failure, nullptr));
}

void ForkJoinCrew::DoPieces(std::unique_lock<std::mutex>& lock)
{
    // A helper that wakes after the job is over finds no index left here, and so does not touch
    // the null `job`.
    while (nextPiece < pieces) {
        const std::size_t index = nextPiece++;
        const Piece& piece = *job;
        lock.unlock();
        std::exception_ptr thrown;
        try {
            piece(index);
        } catch (...) {
            thrown = std::current_exception();
        }
        lock.lock();
        // The first exception is kept for Run; the remaining pieces are done all the same.
        if (thrown && !failure)
            failure = thrown;
        if (++piecesDone == pieces)
            jobDone.notify_all();
    }
}

void ForkJoinCrew::Help(unsigned long long seen)
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        jobPosted.wait(lock, [&] { return ending || generation != seen; });
        if (ending)
            return;
        seen = generation;
        DoPieces(lock);
    }
}
