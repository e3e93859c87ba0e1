#pragma once

#include <atomic>

#include "files/file_system.h"

// Whether the bytes that `fd` holds from its start on are valid UTF-8, read
// in blocks through `system`; the file position is put back to the start.
// False when reading fails (errno tells why), or when `stop` was raised
// before the end.
bool ReadsAsUtf8(FileSystem& system, int fd, bool& utf8, const std::atomic<bool>* stop = nullptr);
