#include "files/backup_restore.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "files/file_operations.h"
#include "files/in_place_rewrite.h"
#include "files/regular_file.h"

namespace {

constexpr unsigned kRenameExchange = 2;  // RENAME_EXCHANGE of renameat2(2)

bool Exchange(const std::string& first, const std::string& second)
{
#ifdef SYS_renameat2
    return syscall(SYS_renameat2, AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), kRenameExchange) == 0;
#else
    errno = ENOSYS;
    return false;
#endif
}

bool SameStamp(const WrittenStamp& a, const WrittenStamp& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

WrittenStamp StampFrom(const struct stat& info)
{
    WrittenStamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return stamp;
}

bool LstampOf(const std::string& path, WrittenStamp& stamp, bool& regular)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return false;
    stamp = StampFrom(info);
    regular = S_ISREG(info.st_mode);
    return true;
}

// The file the name stands for: itself, or the file a link points to, whose
// backup lies beside it (as the rewrite made it). False when a link leads nowhere.
bool FileBehind(const std::string& path, std::string& file)
{
    struct stat info;
    file = path;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return true;
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return false;
    file = resolved.get();
    return true;
}

// The name now holds the backup and the backup's name what was displaced.
// Keeps it when it is what was looked at before; otherwise swaps back.
RestoreOutcome FinishExchange(const std::string& file, const std::string& backupPath, const WrittenStamp& before,
                              const WrittenStamp* expected, ProblemReporter& reporter)
{
    WrittenStamp displaced;
    bool regular = false;
    const bool unchanged = LstampOf(backupPath, displaced, regular) && regular &&
                           displaced.device == before.device && displaced.inode == before.inode &&
                           (!expected || SameStamp(displaced, *expected));
    if (!unchanged) {
        if (!Exchange(file, backupPath)) {
            reporter.Warning(RestoreFailedText(file, backupPath));
            return RestoreOutcome::Failed;
        }
        reporter.Warning(ChangedSinceText(file));
        return RestoreOutcome::Changed;
    }
    if (RealFileSystem().Unlink(AT_FDCWD, backupPath.c_str()) != 0)
        reporter.FileError(FileErrorKind::DeleteFailed, backupPath, SystemReason(errno));
    return RestoreOutcome::Restored;
}

}  // namespace

bool StampOf(const std::string& path, WrittenStamp& stamp)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return false;
    stamp = StampFrom(info);
    return true;
}

RestoreOutcome RestoreBackup(const std::string& path, const WrittenStamp* expected, ProblemReporter& reporter)
{
    std::string file;
    if (!FileBehind(path, file)) {
        reporter.FileError(FileErrorKind::SourceMissing, path, {});
        return RestoreOutcome::Failed;
    }
    const std::string backupPath = BackupPathFor(file);
    WrittenStamp backup, current;
    bool regular = false;
    if (!LstampOf(backupPath, backup, regular) || !regular) {
        reporter.Warning(NoBackupText(file, backupPath));
        return RestoreOutcome::NoBackup;
    }
    if (!LstampOf(file, current, regular)) {
        if (expected) {  // what the run wrote is gone
            reporter.Warning(ChangedSinceText(file));
            return RestoreOutcome::Changed;
        }
        if (MoveNoReplace(RealFileSystem(), AT_FDCWD, backupPath, file))
            return RestoreOutcome::Restored;
        reporter.Warning(RestoreFailedText(file, backupPath));
        return RestoreOutcome::Failed;
    }
    if (!regular) {
        reporter.Warning(RestoreFailedText(file, backupPath));
        return RestoreOutcome::Failed;
    }
    if (expected && !SameStamp(current, *expected)) {
        reporter.Warning(ChangedSinceText(file));
        return RestoreOutcome::Changed;
    }
    if (!Exchange(backupPath, file)) {
        // Without the exchange (some file systems), a plain rename replaces
        // the file checked just before.
        const bool unsupported = errno == EINVAL || errno == ENOSYS;
        if (unsupported && rename(backupPath.c_str(), file.c_str()) == 0)
            return RestoreOutcome::Restored;
        reporter.Warning(RestoreFailedText(file, backupPath));
        return RestoreOutcome::Failed;
    }
    return FinishExchange(file, backupPath, current, expected, reporter);
}

std::string RestoredBackupPath(const std::string& path)
{
    std::string file;
    return BackupPathFor(FileBehind(path, file) ? file : path);
}

std::string NoBackupText(const std::string& path, const std::string& backupPath)
{
    return "Can't restore " + path + ": there is no backup " + backupPath + ".";
}

std::string ChangedSinceText(const std::string& path)
{
    return "The file " + path + " has changed since it was processed, so it was left as it is.";
}

std::string RestoreFailedText(const std::string& path, const std::string& backupPath)
{
    return "Can't restore " + path + " from " + backupPath + ".";
}
