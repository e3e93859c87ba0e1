#pragma once

#include <string>

#include "files/file_descriptor.h"
#include "files/file_identity.h"
#include "files/file_system.h"

// Steps of the in-place rewrite on names within one open directory. Each
// returns false (or a closed descriptor) with errno set on failure.

// The directory that holds `path` ("." for a bare name), opened for the calls below.
FileDescriptor OpenDirectoryOf(FileSystem& system, const std::string& path);

// Moves `from` to `to` in `directory` without ever replacing an entry at
// `to` (EEXIST then), even one that appears at the last moment. Where the
// file system lacks the atomic rename, a hard link to `to` followed by
// removing `from` does the same; where links are unsupported too, the move
// fails rather than risk replacing anything.
bool MoveNoReplace(FileSystem& system, int directory, const std::string& from, const std::string& to);

// True when `name` in `directory` is, itself and not through a link, the file `identity`.
bool IsFileAt(FileSystem& system, int directory, const std::string& name, const FileIdentity& identity);

// Removes `name` from `directory` if it still is the file `identity`;
// otherwise false with `reason` saying why.
bool UnlinkIfFileAt(FileSystem& system, int directory, const std::string& name, const FileIdentity& identity,
                    std::string& reason);

// fsync of the file, then of the directory that holds it.
bool SyncFileAndDirectory(FileSystem& system, int fd, int directory);

// fsync of the file at `path` and of its directory; true when there is no
// such file to sync.
bool SyncPathAndDirectory(FileSystem& system, const std::string& path);
