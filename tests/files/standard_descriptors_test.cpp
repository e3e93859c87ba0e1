/*
 * Closes descriptors 0 and 2 in a forked child and checks that both come back as /dev/null and are
 * remembered as closed. The child's exit status carries the verdict, since a failed expectation
 * there would not reach the parent.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "files/standard_descriptors.h"

namespace {

// Runs in a child, since it closes the test's own descriptors.
TEST(OpenStandardDescriptors, PutsDevNullWhereOneIsClosed)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(0);
        close(2);
        OpenStandardDescriptors();
        struct stat null, in, err;
        const bool nulls = stat("/dev/null", &null) == 0 && fstat(0, &in) == 0 && fstat(2, &err) == 0 &&
                           in.st_rdev == null.st_rdev && err.st_rdev == null.st_rdev;
        // open gives the lowest free number, so one above 2 shows that 0, 1 and 2 are all taken.
        const int next = open("/dev/null", O_RDONLY);
        const bool told = StandardDescriptorWasClosed(0) && !StandardDescriptorWasClosed(1) &&
                          StandardDescriptorWasClosed(2);
        // _exit skips the exit handlers and the buffered output copied from the parent.
        _exit(nulls && next > 2 && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
