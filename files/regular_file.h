#pragma once

#include <sys/stat.h>

#include <string>

#include "files/file_descriptor.h"
#include "files/file_system.h"

// The reason given for a FIFO, device, directory or socket.
extern const char* const kNotARegularFile;

// The reason given when a name stops naming the file that was opened by it.
extern const char* const kNameChanged;

// The reason given for a file that the user may read but not write.
extern const char* const kReadOnly;

// The system's words for `error` (strerror).
std::string SystemReason(int error);

// Opens `name` (relative to `directory`, or AT_FDCWD) for reading with
// `extraFlags` added (O_NOFOLLOW, say). Opening never blocks, not even on a
// FIFO, and anything but a regular file is refused before a byte is read.
// On success `info` is the fstat of what was opened, and reads block as
// usual; on failure the descriptor is closed and `reason` says why.
FileDescriptor OpenRegularFile(FileSystem& system, int directory, const std::string& name, int extraFlags,
                               struct stat& info, std::string& reason);
