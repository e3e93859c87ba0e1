/*
 * Keeps one hook for the whole process and asks it whether a file step should fail.
 */
#include "files/file_fault_hook.h"

#include <cerrno>
#include <utility>

namespace {
FileFaultHook& InstalledHook()
{
    static FileFaultHook hook;
    return hook;
}
}  // namespace

void SetFileFaultHook(FileFaultHook hook)
{
    InstalledHook() = std::move(hook);
}

bool FaultInjected(FileStep step, int error)
{
    const FileFaultHook& hook = InstalledHook();
    if (!hook || !hook(step))
        return false;
    // Set after the hook ran, which may itself change errno.
    errno = error;
    return true;
}
