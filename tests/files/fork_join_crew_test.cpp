/*
 * Runs jobs split into numbered pieces on a ForkJoinCrew and counts what each piece did. Counters
 * are read as soon as Run returns, so a piece still under way by then would show as a wrong count.
 * The later tests hand the crew a thread starter that counts threads and refuses beyond a limit,
 * which shows when helpers are begun and what happens when they can't be.
 */
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "files/fork_join_crew.h"

namespace {

// Starts threads as the system does until `allowed` are started, then
// refuses as a system out of threads does.
ForkJoinCrew::ThreadStarter StarterAllowing(unsigned allowed, std::atomic<unsigned>& started)
{
    // The counter is held by reference and must outlive the crew, so the tests declare it first.
    return [allowed, &started](std::function<void()> work) {
        // Only threads really begun are counted: with allowed 1 the first call passes (0 >= 1 is
        // false) and the second throws.
        if (started >= allowed)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::thread(std::move(work));
    };
}

TEST(ForkJoinCrew, EveryPieceOfEveryJobIsDoneOnceBeforeRunReturns)
{
    ForkJoinCrew crew(3, 1);
    for (std::size_t pieces : {1u, 2u, 7u, 500u}) {
        for (int job = 0; job < 20; ++job) {
            std::vector<std::atomic<int>> done(pieces);
            std::mutex mutex;
            std::set<std::thread::id> threads;
            crew.Run(pieces, [&](std::size_t index) {
                ++done[index];
                std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
            });
            for (std::size_t i = 0; i < pieces; ++i)
                ASSERT_EQ(done[i], 1) << "piece " << i << " of " << pieces;
            // Three helpers and the caller make 4 threads at most, and 2 pieces can occupy no more
            // than 2.
            EXPECT_LE(threads.size(), std::min<std::size_t>(pieces, 4));
        }
    }
}

TEST(ForkJoinCrew, APieceThatThrowsIsThrownOnceTheOthersAreDone)
{
    ForkJoinCrew crew(2, 1);
    for (int job = 0; job < 10; ++job) {
        std::atomic<int> done{0};
        EXPECT_THROW(crew.Run(40,
                              [&](std::size_t index) {
                                  if (index == 13)
                                      throw std::runtime_error("piece 13");
                                  ++done;
                              }),
                     std::runtime_error);
        // Of 40 pieces only number 13 throws before counting, which leaves 39.
        EXPECT_EQ(done, 39);
    }
    std::atomic<int> done{0};
    crew.Run(8, [&](std::size_t) { ++done; });  // the crew works on
    EXPECT_EQ(done, 8);
}

TEST(ForkJoinCrew, HelpersStartWithTheFirstJobOfSeveralPieces)
{
    std::atomic<unsigned> started{0};
    ForkJoinCrew crew(3, 1, StarterAllowing(10, started));
    EXPECT_EQ(crew.Threads(), 4u);
    crew.Run(1, [](std::size_t) {});
    // A single piece needs no helper, so the starter hasn't been called yet.
    EXPECT_EQ(started, 0u);
    crew.Run(5, [](std::size_t) {});
    EXPECT_EQ(started, 3u);
}

// Each refused thread is one helper fewer; with none the caller does all.
TEST(ForkJoinCrew, ARefusedThreadMeansOneHelperFewer)
{
    for (unsigned allowed : {0u, 1u}) {
        std::atomic<unsigned> started{0};
        ForkJoinCrew crew(3, 1, StarterAllowing(allowed, started));
        std::vector<std::atomic<int>> done(30);
        crew.Run(done.size(), [&](std::size_t index) { ++done[index]; });
        for (std::size_t i = 0; i < done.size(); ++i)
            ASSERT_EQ(done[i], 1) << "piece " << i << " with " << allowed << " threads allowed";
        // The caller counts as a thread: 0 allowed gives 1, 1 allowed gives 2.
        EXPECT_EQ(crew.Threads(), allowed + 1);
    }
}

}  // namespace
