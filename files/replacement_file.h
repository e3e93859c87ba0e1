#pragma once

#include <mutex>
#include <set>
#include <string>

#include "files/file_descriptor.h"
#include "files/file_identity.h"
#include "files/file_system.h"

// The new content of a file is written beside it, under a name of its own
// that says what it is: ".NAME.lnw-new-XXXXXX" (six letters or digits), with
// NAME shortened where the whole would be too long. Once complete it is
// renamed over the file's name. A run that was killed may leave one behind;
// the next run on that folder removes it.

// Whether `name` is such a name.
bool IsReplacementName(const std::string& name);

// Creates the replacement of `name` in `directory`, exclusively, readable and
// writable by the owner alone, and locks it (flock) while it is open, so that
// no other run takes it for a leftover. Sets `replacementName`; a closed
// descriptor (errno set) on failure.
FileDescriptor CreateReplacement(FileSystem& system, int directory, const std::string& name,
                                 std::string& replacementName);

// Removes the replacements left in one folder by runs that ended before
// renaming them: only regular files of that name pattern that the user owns
// and no running process holds locked. Each folder (by identity) is swept
// once, before any new file of this run is made there. Safe for several
// threads.
class LeftoverSweep {
public:
    explicit LeftoverSweep(FileSystem& system) : system(system) {}
    void Sweep(int directory);

private:
    void RemoveIfLeftOver(int directory, const std::string& name);

    FileSystem& system;
    std::mutex mutex;
    std::set<FileIdentity> swept;
};
