#pragma once

#include <cerrno>

// Calls `call` again for as long as it fails with EINTR (a signal arrived
// before anything was done), and returns its first other result.
template <typename Call>
auto RetryInterrupted(Call call) -> decltype(call())
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}
