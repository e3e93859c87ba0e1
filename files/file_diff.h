#pragma once

#include <cstdint>
#include <string>

class Command;

// What a command would change in one file.
struct FileDiff {
    std::uint64_t changedLines = 0;
    std::string text;  // the unified diff; empty when nothing changes or only counted
    bool binary = false;  // left alone: a NUL byte in its first bytes
};

// Compares the regular file `path` (links followed) with what `command`
// makes of it and fills `diff`: the changed lines, and unless `countOnly`
// the unified diff under the name `shownPath`. A file that changes is read
// a second time for its context lines; one that does not is read once. With
// `skipBinary`, a file with a NUL byte in its first 8 KiB is only marked
// binary. False when it cannot be opened or read, with `reason`.
bool DiffFileLines(const std::string& path, const std::string& shownPath, Command& command, bool countOnly,
                   bool skipBinary, FileDiff& diff, std::string& reason);

// The name a diff gives `path`: without leading "./".
std::string DiffNameOf(const std::string& path);
