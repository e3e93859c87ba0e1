#include "files/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// One bit per descriptor that was found closed; set once, before any thread.
unsigned closedAtStart = 0;

}  // namespace

void OpenStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart |= 1u << fd;
        // The lowest free descriptor is taken, which is `fd` itself.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd)
            std::_Exit(127);  // nothing safe to write to and no way to make one
    }
}

bool StandardDescriptorWasClosed(int fd)
{
    return fd >= 0 && fd <= 2 && (closedAtStart & (1u << fd)) != 0;
}
