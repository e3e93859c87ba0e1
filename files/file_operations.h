#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "files/file_descriptor.h"

// The system calls of the in-place rewrite. Each returns false (or a closed
// descriptor) with errno set on failure.

// Moves `from` to `to` without ever replacing an entry at `to` (EEXIST then),
// even one that appears at the last moment. Where the file system lacks the
// atomic rename, a hard link to `to` followed by removing `from` does the
// same; where links are unsupported too, the move fails rather than risk
// overwriting.
bool MoveNoReplace(const std::string& from, const std::string& to);

// Creates `path`, which must not exist, for writing, owned like `original`
// where permitted and with exactly its permission bits (the umask is undone).
FileDescriptor CreateLike(const std::string& path, const struct stat& original);

FileDescriptor OpenBackupForReading(const std::string& path);

// read(2) of the backup, retried on EINTR.
ssize_t ReadBackupBlock(int fd, char* buffer, std::size_t size);

// write(2) of the new file, retried on EINTR; true when it took `size` bytes.
bool WriteNewBlock(int fd, const char* data, std::size_t size);

// fsync of the file, then of the directory that holds `path`.
bool SyncFileAndDirectory(int fd, const std::string& path);

// fsync of the file at `path`, then of its directory; true when there is no
// such file to sync.
bool SyncPathAndDirectory(const std::string& path);

bool DeleteBackupFile(const std::string& path);
