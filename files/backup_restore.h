#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

#include "files/file_error.h"
#include "files/file_system.h"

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
// name holds the complete rewritten or the complete old content at every
// moment, and a restore cut short at any step (the process killed, a
// deletion failed) is finished by the next, never undone:
//   1. the backup gets a second name, DisplacedPathFor(file);
//   2. that name and the file's are exchanged in one atomic step: the file's
//      name now holds the backup itself, which is how a later restore knows
//      that this one got so far;
//   3. what was displaced is checked to be the file looked at before (and,
//      with `expected`, to match that stamp), otherwise the exchange is undone;
//   4. the displaced file is deleted, then the backup's name.
// Where the file is gone, the backup moves back without ever replacing
// whatever may appear there meanwhile; where the file system has no hard
// links or no exchange, one rename puts the backup over the file. Each
// refusal and failure is reported; only Restored finished the restore.
RestoreOutcome RestoreBackup(const std::string& path, const WrittenStamp* expected, ProblemReporter& reporter,
                             FileSystem& system = RealFileSystem());

// The second name of a backup being put back over `file`, which after the
// exchange holds the content displaced: "FILE.lnw-displaced".
std::string DisplacedPathFor(const std::string& file);

// The backup a restore of `path` puts back: that of the file a link points
// to, or of `path` itself.
std::string RestoredBackupPath(const std::string& path);

// The warnings of a refused or failed restore.
std::string NoBackupText(const std::string& path, const std::string& backupPath);
std::string ChangedSinceText(const std::string& path);
std::string RestoreFailedText(const std::string& path, const std::string& backupPath,
                              const std::string& reason = {});
