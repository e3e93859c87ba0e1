#pragma once

#include "files/file_system.h"

// Whether the bytes that `fd` holds from its start on are valid UTF-8, read
// in blocks through `system`; the file position is put back to the start.
// False when reading fails (errno tells why).
bool ReadsAsUtf8(FileSystem& system, int fd, bool& utf8);
