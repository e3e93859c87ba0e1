#pragma once

#include <string>
#include <vector>

// What the first bytes of a file say, as a folder walk decides: binary when
// they hold a NUL byte (see LooksBinary).
enum class FileHead { Text, Binary, NotRegular, Unreadable };

// Whether the first bytes of the open file `fd` look binary; false when
// they cannot be read (errno tells).
bool HeadLooksBinary(int fd, bool& binary);

// The head of the file `path` (links followed, never blocking on a FIFO);
// `reason` says why for Unreadable.
FileHead ReadFileHead(const std::string& path, std::string& reason);

// The heads of the files of `paths` that `which` marks (the others stay
// Text), read by `workers` threads at once: a walk that leaves the binary
// check to the end reads the tree's files in parallel instead of one by one.
// `reasons` gets the reason for each Unreadable one.
std::vector<FileHead> ReadFileHeads(const std::vector<std::string>& paths, const std::vector<bool>& which,
                                    unsigned workers, std::vector<std::string>& reasons);
