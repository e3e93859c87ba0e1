#include "files/backup_restore.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/file_operations.h"
#include "files/in_place_rewrite.h"
#include "files/regular_file.h"

namespace {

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

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file the name stands for: itself, or the file a link points to, whose
// backup lies beside it (as the rewrite made it). False when a link leads nowhere.
bool FileBehind(FileSystem& system, const std::string& path, std::string& file)
{
    struct stat info;
    file = path;
    if (system.StatAt(AT_FDCWD, path.c_str(), info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode))
        return true;
    return system.Resolve(path, file);
}

// One restore of `file` from `backup`, by the steps RestoreBackup lists.
class Restore {
public:
    Restore(FileSystem& system, ProblemReporter& reporter, const std::string& file)
        : system(system), reporter(reporter), file(file), backup(BackupPathFor(file)),
          displaced(DisplacedPathFor(file))
    {
    }

    RestoreOutcome Run(const WrittenStamp* expected)
    {
        struct stat backupInfo, fileInfo;
        if (!Look(backup, backupInfo) || !S_ISREG(backupInfo.st_mode)) {
            reporter.Warning(NoBackupText(file, backup));
            return RestoreOutcome::NoBackup;
        }
        if (!Look(file, fileInfo))
            return PutBackWhereGone(expected);
        if (!S_ISREG(fileInfo.st_mode))
            return Failed(std::string());
        // The backup stands under the file's name already: a restore cut
        // short after its exchange, which this one finishes.
        if (SameFile(fileInfo, backupInfo))
            return Finish();
        if (expected && !SameStamp(StampFrom(fileInfo), *expected))
            return Changed();
        return PutBack(fileInfo, backupInfo, expected);
    }

private:
    bool Look(const std::string& name, struct stat& info)
    {
        return system.StatAt(AT_FDCWD, name.c_str(), info, AT_SYMLINK_NOFOLLOW) == 0;
    }

    RestoreOutcome PutBackWhereGone(const WrittenStamp* expected)
    {
        if (expected)  // what the run wrote is gone
            return Changed();
        return MoveNoReplace(system, AT_FDCWD, backup, file) ? RestoreOutcome::Restored : Failed();
    }

    RestoreOutcome PutBack(const struct stat& current, const struct stat& backupInfo, const WrittenStamp* expected)
    {
        struct stat info;
        if (Look(displaced, info)) {
            if (!SameFile(info, backupInfo))  // not this restore's: left alone
                return Failed(displaced + " is in the way");
        } else if (system.Link(AT_FDCWD, backup.c_str(), AT_FDCWD, displaced.c_str()) != 0) {
            return errno == EPERM || errno == EOPNOTSUPP ? RenameOver(backup) : Failed();
        }
        if (system.Exchange(AT_FDCWD, displaced.c_str(), AT_FDCWD, file.c_str()) != 0) {
            if (errno == EINVAL || errno == ENOSYS)
                return RenameOver(displaced);
            const int error = errno;
            (void)system.Unlink(AT_FDCWD, displaced.c_str());  // the backup's second name
            return Failed(SystemReason(error));
        }
        const bool asLookedAt = Look(displaced, info) && S_ISREG(info.st_mode) && SameFile(info, current) &&
                                (!expected || SameStamp(StampFrom(info), *expected));
        return asLookedAt ? Finish() : ExchangeBack();
    }

    // Without hard links or the exchange, one rename replaces the file
    // looked at just before with the backup (or its second name).
    RestoreOutcome RenameOver(const std::string& from)
    {
        if (system.Rename(AT_FDCWD, from.c_str(), AT_FDCWD, file.c_str()) != 0)
            return Failed();
        return from == backup ? RestoreOutcome::Restored : Finish();
    }

    // The file changed between the look and the exchange: it gets its name back.
    RestoreOutcome ExchangeBack()
    {
        if (system.Exchange(AT_FDCWD, displaced.c_str(), AT_FDCWD, file.c_str()) != 0)
            return Failed();
        if (!Delete(displaced))
            return RestoreOutcome::Failed;
        return Changed();
    }

    // The file's name holds the backup: what it displaced goes, then the
    // backup's own name. A later restore finishes what fails here.
    RestoreOutcome Finish()
    {
        struct stat info;
        if (Look(displaced, info) && !Delete(displaced))
            return RestoreOutcome::Failed;
        return Delete(backup) ? RestoreOutcome::Restored : RestoreOutcome::Failed;
    }

    bool Delete(const std::string& name)
    {
        if (system.Unlink(AT_FDCWD, name.c_str()) == 0)
            return true;
        reporter.FileError(FileErrorKind::DeleteFailed, name, SystemReason(errno));
        return false;
    }

    RestoreOutcome Changed()
    {
        reporter.Warning(ChangedSinceText(file));
        return RestoreOutcome::Changed;
    }

    // Of a system call that failed, with the system's reason.
    RestoreOutcome Failed() { return Failed(SystemReason(errno)); }
    RestoreOutcome Failed(const std::string& reason)
    {
        reporter.Warning(RestoreFailedText(file, backup, reason));
        return RestoreOutcome::Failed;
    }

    FileSystem& system;
    ProblemReporter& reporter;
    const std::string file;
    const std::string backup;
    const std::string displaced;
};

}  // namespace

bool StampOf(const std::string& path, WrittenStamp& stamp)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return false;
    stamp = StampFrom(info);
    return true;
}

RestoreOutcome RestoreBackup(const std::string& path, const WrittenStamp* expected, ProblemReporter& reporter,
                             FileSystem& system)
{
    std::string file;
    if (!FileBehind(system, path, file)) {
        reporter.FileError(FileErrorKind::SourceMissing, path, {});
        return RestoreOutcome::Failed;
    }
    return Restore(system, reporter, file).Run(expected);
}

std::string DisplacedPathFor(const std::string& file)
{
    return file + ".lnw-displaced";
}

std::string RestoredBackupPath(const std::string& path)
{
    std::string file;
    return BackupPathFor(FileBehind(RealFileSystem(), path, file) ? file : path);
}

std::string NoBackupText(const std::string& path, const std::string& backupPath)
{
    return "Can't restore " + path + ": there is no backup " + backupPath + ".";
}

std::string ChangedSinceText(const std::string& path)
{
    return "The file " + path + " has changed since it was processed, so it was left as it is.";
}

std::string RestoreFailedText(const std::string& path, const std::string& backupPath, const std::string& reason)
{
    return "Can't restore " + path + " from " + backupPath + (reason.empty() ? "" : ": " + reason) + ".";
}
