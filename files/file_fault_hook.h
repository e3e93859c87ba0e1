#pragma once

#include <functional>

// The steps of an in-place rewrite that touch the file system.
enum class FileStep {
    MoveAside,        // before the file is moved to its backup name
    RenameNoReplace,  // the atomic no-replace rename
    LinkFallback,     // link + unlink, where that rename is unsupported
    CreateNew,        // creating the new file under the old name
    OpenBackup,       // opening the backup for reading
    ReadBackup,       // each block read from the backup
    WriteNew,         // each block written to the new file
    SyncNew,          // flushing the new file and its directory to disk
    DeleteBackup,     // deleting a backup
};

// For tests only: some faults (a refused create, an unreadable or undeletable
// backup) cannot be provoked for the root user, so tests install a hook that
// is asked before each step and fails it by returning true. Without a hook,
// which is always the case outside tests, every step runs as usual.
using FileFaultHook = std::function<bool(FileStep step)>;
void SetFileFaultHook(FileFaultHook hook);

// True (with errno set to `error`) when the installed hook fails `step`.
bool FaultInjected(FileStep step, int error);
