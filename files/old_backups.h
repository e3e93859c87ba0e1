#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/file_system.h"

// A file whose backup name is taken already, most often by the backup an
// earlier run kept: a run cannot move the file aside, so before a run the
// user chooses to delete those old backups or to leave the files out.
struct OldBackup {
    std::size_t index;       // the file's place in the run's list
    std::string backupPath;  // that of the file a link points to
};

// The files of `paths` whose backup name holds a file now. Anything else
// there (a folder, a link) is no backup: the run fails such a file as before.
std::vector<OldBackup> FindOldBackups(const std::vector<std::string>& paths, FileSystem& system = RealFileSystem());

// Deletes each old backup (a folder or anything else that cannot be deleted
// is reported as DeleteFailed, and its file then fails in the run as before);
// returns the paths of those deleted.
std::vector<std::string> DeleteOldBackups(const std::vector<OldBackup>& backups, ProblemReporter& reporter,
                      FileSystem& system = RealFileSystem());

// `paths` without the files that have an old backup.
std::vector<std::string> WithoutOldBackups(const std::vector<std::string>& paths, const std::vector<OldBackup>& backups);
