/*
 * Looks for regular files at the backup names of a run's files, then either deletes them or drops
 * their files from the list. An OldBackup's index ties the steps together, so it holds only for
 * the very list that was searched.
 */
#include "files/old_backups.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/backup_restore.h"
#include "files/file_descriptor.h"
#include "files/file_operations.h"
#include "files/path_text.h"
#include "files/regular_file.h"

std::vector<OldBackup> FindOldBackups(const std::vector<std::string>& paths, FileSystem& system)
{
    std::vector<OldBackup> found;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const std::string backup = RestoredBackupPath(paths[index]);
        struct stat info;
        // Without AT_SYMLINK_NOFOLLOW a link to a regular file would pass the S_ISREG test. A
        // failed stat counts as no backup.
        if (system.StatAt(AT_FDCWD, backup.c_str(), info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            found.push_back({index, backup});
    }
    return found;
}

std::vector<std::string> DeleteOldBackups(const std::vector<OldBackup>& backups, ProblemReporter& reporter,
                                          FileSystem& system)
{
    std::vector<std::string> deleted;
    for (const OldBackup& backup : backups) {
        FileDescriptor directory = OpenDirectoryOf(system, backup.backupPath);
        // A backup already gone (ENOENT) counts as deleted, since its name is free; a folder that
        // cannot be opened is reported instead.
        if (directory.IsOpen() && (system.Unlink(directory.Get(), NamePart(backup.backupPath).c_str()) == 0 ||
                                   errno == ENOENT))
            deleted.push_back(backup.backupPath);
        else
            reporter.FileError(FileErrorKind::DeleteFailed, backup.backupPath, SystemReason(errno));
    }
    return deleted;
}

std::vector<std::string> WithoutOldBackups(const std::vector<std::string>& paths, const std::vector<OldBackup>& backups)
{
    // Marking by position keeps the order and tolerates repeated entries: with three paths and a
    // backup of index 1, the first and third remain.
    std::vector<bool> leftOut(paths.size(), false);
    for (const OldBackup& backup : backups)
        leftOut[backup.index] = true;
    std::vector<std::string> kept;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (!leftOut[index])
            kept.push_back(paths[index]);
    }
    return kept;
}
