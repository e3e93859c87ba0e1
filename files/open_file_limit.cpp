#include "files/open_file_limit.h"

#include <sys/resource.h>

void RaiseOpenFileLimit()
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    // Refused, the limit stays as it was, which works too, only slower.
    (void)setrlimit(RLIMIT_NOFILE, &limit);
}
