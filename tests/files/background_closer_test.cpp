/*
 * Hands pipe ends to a BackgroundCloser and asks the system whether they are still open, in one
 * test after the closer has ended, in the other right after each Close.
 */
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

#include "files/background_closer.h"

namespace {

// F_GETFD changes nothing and fails for a number that isn't open.
bool IsOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

// Both ends of a pipe, each owned by a FileDescriptor.
std::vector<int> OpenPipes(std::size_t pairs)
{
    std::vector<int> ends;
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        int fds[2];
        if (pipe(fds) != 0)
            ADD_FAILURE() << "no pipe";
        ends.insert(ends.end(), fds, fds + 2);
    }
    return ends;
}

TEST(BackgroundCloser, EveryDescriptorIsClosedWhenTheCloserEnds)
{
    const std::vector<int> ends = OpenPipes(100);
    {
        // The block ends the closer before the checks; the 200 ends stay below the 1000 that may
        // wait.
        BackgroundCloser closer(3, 1000);
        for (int fd : ends)
            closer.Close(FileDescriptor(fd));
    }
    for (int fd : ends)
        EXPECT_FALSE(IsOpen(fd)) << fd;
}

TEST(BackgroundCloser, ClosesAtOnceWhenNothingMayWaitOrNoThreadRuns)
{
    struct Case {
        unsigned threads;
        std::size_t most;
    };
    // One row has no threads, the other lets nothing wait; either alone must make Close finish the
    // work before it returns.
    for (const Case& c : {Case{0, 1000}, Case{2, 0}}) {
        BackgroundCloser closer(c.threads, c.most);
        for (int fd : OpenPipes(4)) {
            closer.Close(FileDescriptor(fd));
            EXPECT_FALSE(IsOpen(fd)) << c.threads << " threads, " << c.most << " waiting at most";
        }
    }
}

}  // namespace
