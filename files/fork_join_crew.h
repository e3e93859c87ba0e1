#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads kept at hand to do the pieces of one job beside the
// caller, for work too short to start threads for each time (a block of
// lines, say): Run returns once every piece is done. The helpers start with
// the first job of several pieces, so that a crew never needed costs
// nothing. A thread the system refuses means one helper fewer; with none,
// the caller does every piece.
class ForkJoinCrew {
public:
    using Piece = std::function<void(std::size_t piece)>;
    // Starts a thread that runs `work`; throws (std::system_error) where the
    // system refuses one.
    using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

    // Below this many bytes, a piece of work costs more to hand over than
    // to do (about 30 microseconds of converting text).
    static constexpr std::size_t kLeastPiece = std::size_t(1) << 15;

    // Helpers take no asynchronous signal: those reach the caller's thread.
    explicit ForkJoinCrew(unsigned helpers, std::size_t leastPiece = kLeastPiece,
                          ThreadStarter startThread = StartThread);
    ~ForkJoinCrew();
    ForkJoinCrew(const ForkJoinCrew&) = delete;
    ForkJoinCrew& operator=(const ForkJoinCrew&) = delete;

    // Does `piece` for each of 0 up to `pieces`, in any order and on any of
    // the threads; an exception that ended a piece is thrown here once all
    // are over. Not to be called from a piece.
    void Run(std::size_t pieces, const Piece& piece);

    // The threads a job is shared by, the caller's included: as many as
    // asked for until the system refuses one.
    unsigned Threads() const { return helpers + 1; }
    // The least bytes worth a piece of their own.
    std::size_t LeastPiece() const { return leastPiece; }

    static std::thread StartThread(std::function<void()> work);

private:
    void StartHelpers();
    // Does the pieces of each job posted after job `seen`.
    void Help(unsigned long long seen);
    // Does pieces of the current job until none is left, unlocking `lock`
    // meanwhile.
    void DoPieces(std::unique_lock<std::mutex>& lock);

    unsigned helpers;
    const std::size_t leastPiece;
    ThreadStarter startThread;
    bool started = false;
    std::mutex mutex;
    std::condition_variable jobPosted;
    std::condition_variable jobDone;
    const Piece* job = nullptr;
    std::size_t pieces = 0;
    std::size_t nextPiece = 0;
    std::size_t piecesDone = 0;
    unsigned long long generation = 0;
    bool ending = false;
    std::exception_ptr failure;
    std::vector<std::thread> threads;
};
