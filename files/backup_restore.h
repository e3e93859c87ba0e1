#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

#include "files/file_error.h"

// A rewritten file as it was right after it was written: the same file
// (device, inode) with the same size and modification time still holds
// exactly what was written.
struct WrittenStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
};

// The stamp of the file `path` names now (links followed); false when none.
bool StampOf(const std::string& path, WrittenStamp& stamp);

enum class RestoreOutcome { Restored, NoBackup, Changed, Failed };

// Puts the backup of `path` (path + ".bak"; for a symbolic link, that of the
// file it points to) back under the file's name, consuming the backup. The
// two names are exchanged in one atomic step, so that the name holds the
// complete rewritten or the complete old content at every moment; what was
// displaced is then checked to be the file looked at before (and, with
// `expected`, to match that stamp) and only then deleted, otherwise the
// exchange is undone. Where the file is gone, the backup moves back without
// ever replacing whatever may appear there meanwhile. Each refusal and
// failure is reported; only Restored changed anything.
RestoreOutcome RestoreBackup(const std::string& path, const WrittenStamp* expected, ProblemReporter& reporter);

// The backup a restore of `path` puts back: that of the file a link points
// to, or of `path` itself.
std::string RestoredBackupPath(const std::string& path);

// The warnings of a refused or failed restore.
std::string NoBackupText(const std::string& path, const std::string& backupPath);
std::string ChangedSinceText(const std::string& path);
std::string RestoreFailedText(const std::string& path, const std::string& backupPath);
