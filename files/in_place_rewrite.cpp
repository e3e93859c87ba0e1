/*
 * Rewrites files in place and looks after their backups, turning failures into reports. The
 * RewriteFile overloads handle one file, each building a FileRewrite and passing it to
 * RewriteAlone; the TransformFile overloads reduce the outcome to success or failure. RewriteRun
 * does the same for many files, sharing one sweep, one list of kept backups and one set of file
 * identities, so that a second name of a file is recognised. TransformFiles drives such a run over
 * a list of paths, and DeleteBackups removes the backups once they are no longer wanted.
 */
#include "files/in_place_rewrite.h"

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/backup_clashes.h"
#include "files/file_descriptor.h"
#include "files/file_operations.h"
#include "files/file_rewrite.h"
#include "files/path_text.h"
#include "files/regular_file.h"
#include "files/replacement_file.h"
#include "files/rewrite_batch.h"

const char* const kFailedFilesHeading = "These files couldn't be processed:";
const char* const kNotEnoughMemory = "Not enough memory.";

namespace {

const std::string kBackupSuffix = ".bak";

// Moves `name` to `backupName` in `directory`, reporting a failure in the
// program's words: a vanished file by the name the user gave (`path`), a
// failed rename by the file's name (`file`) and `backupPath`.
bool MoveAside(FileSystem& system, int directory, const std::string& name, const std::string& backupName,
               const std::string& path, const std::string& file, const std::string& backupPath,
               ProblemReporter& reporter)
{
    struct stat taken;
    // Links aren't followed, so even a symbolic link that leads nowhere counts as a taken backup
    // name.
    if (system.StatAt(directory, backupName.c_str(), taken, AT_SYMLINK_NOFOLLOW) == 0) {
        reporter.FileError(FileErrorKind::BackupExists, backupPath, {});
        return false;
    }
    if (MoveNoReplace(system, directory, name, backupName))
        return true;
    // EEXIST here: the backup name was taken after the check above.
    ReportFailedMoveAside(errno, path, file, backupPath, reporter);
    return false;
}

// A kept backup is the only safe copy of a file rewritten without a flush to
// disk: that file goes to disk before its backup is deleted.
bool DeleteKeptBackup(FileSystem& system, const std::string& backupPath, std::string& reason)
{
    // The path must be longer than the suffix, so a bare `.bak` yields no name. `notes.txt.bak`
    // gives `notes.txt`; a path without the suffix gives an empty name, and the flush is skipped.
    const bool named = backupPath.size() > kBackupSuffix.size() &&
                       backupPath.compare(backupPath.size() - kBackupSuffix.size(), std::string::npos,
                                          kBackupSuffix) == 0;
    const std::string rewritten = named ? backupPath.substr(0, backupPath.size() - kBackupSuffix.size()) : "";
    FileDescriptor directory = OpenDirectoryOf(system, backupPath);
    // A failed flush ends the condition before the unlink, so the backup stays in place and the
    // failure is reported.
    if ((rewritten.empty() || SyncPathAndDirectory(system, rewritten)) && directory.IsOpen()) {
        if (system.Unlink(directory.Get(), NamePart(backupPath).c_str()) == 0)
            return true;
        // A backup the user has removed already is as good as deleted.
        if (errno == ENOENT)
            return true;
    }
    reason = SystemReason(errno);
    return false;
}

}  // namespace

std::string ReasonOf(std::exception_ptr thrown)
{
    try {
        // Rethrowing is how the type behind an exception_ptr is found out; `thrown` must not be
        // null. std::bad_alloc is caught ahead of its base std::exception, which would otherwise
        // take it and give the library's own words.
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return kNotEnoughMemory;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
    }
    return "An unexpected error occurred.";
}

void ReportFailedMoveAside(int error, const std::string& path, const std::string& file,
                           const std::string& backupPath, ProblemReporter& reporter)
{
    // A backup name taken between the check and the rename gets the same report as one found by
    // the check.
    if (error == EEXIST)
        reporter.FileError(FileErrorKind::BackupExists, backupPath, {});
    else if (error == ENOENT)
        reporter.FileError(FileErrorKind::SourceMissing, path, {});
    else
        reporter.Warning(RenameErrorText(file, backupPath, SystemReason(error)));
}

std::string RewriteFailedText(const std::string& file, const std::string& reason)
{
    return FileErrorText(FileErrorKind::WriteFailed, file, reason);
}

std::string BackupPathFor(const std::string& path)
{
    // The suffix is appended, not swapped for the extension: `a.txt` becomes `a.txt.bak`, in the
    // same folder. DeleteKeptBackup relies on this to find the file again.
    return path + kBackupSuffix;
}

bool BackUpFile(const std::string& path, const std::string& backupPath, ProblemReporter& reporter,
                FileSystem& system)
{
    // AT_FDCWD makes a relative path count from the working directory, so the whole path can serve
    // as the name.
    return MoveAside(system, AT_FDCWD, path, backupPath, path, path, backupPath, reporter);
}

RewriteOutcome RewriteFile(const std::string& path, Command& command, bool keepBackup, ProblemReporter& reporter,
                           std::vector<std::string>& keptBackups, FileSystem& system)
{
    // Declared before the rewrite that is given it, so it is destroyed after it.
    LeftoverSweep sweep(system);
    FileRewrite rewrite(path, command, reporter, system, sweep);
    return RewriteAlone(rewrite, keepBackup, keptBackups, system);
}

RewriteOutcome RewriteFile(const std::string& path, CommandChoice& choice, bool keepBackup,
                           ProblemReporter& reporter, std::vector<std::string>& keptBackups, FileSystem& system)
{
    LeftoverSweep sweep(system);
    FileRewrite rewrite(path, choice, reporter, system, sweep);
    return RewriteAlone(rewrite, keepBackup, keptBackups, system);
}

bool TransformFile(const std::string& path, Command& command, bool keepBackup, ProblemReporter& reporter,
                   std::vector<std::string>& keptBackups, FileSystem& system)
{
    // A file that the command leaves unchanged counts as a success.
    return RewriteFile(path, command, keepBackup, reporter, keptBackups, system) != RewriteOutcome::Failed;
}

bool TransformFile(const std::string& path, CommandChoice& choice, bool keepBackup, ProblemReporter& reporter,
                   std::vector<std::string>& keptBackups, FileSystem& system)
{
    return RewriteFile(path, choice, keepBackup, reporter, keptBackups, system) != RewriteOutcome::Failed;
}

// Only one of `command` and `choice` is set, and RewriteOnce picks by whether `choice` is null.
// The run stores a pointer to it and a reference to `system`, so both must outlive the run.
RewriteRun::RewriteRun(Command& command, bool keepBackups, FileSystem& system)
    : command(&command), keepBackups(keepBackups), system(system), sweep(new LeftoverSweep(system))
{
}

RewriteRun::RewriteRun(CommandChoice& choice, bool keepBackups, FileSystem& system)
    : choice(&choice), keepBackups(keepBackups), system(system), sweep(new LeftoverSweep(system))
{
}

// Defined here because the header only declares LeftoverSweep, and unique_ptr needs the complete
// type to delete it.
RewriteRun::~RewriteRun() = default;

// Both the file as it was and the file that replaced it are noted, so that
// a later name of either is known as a repeat.
RewriteRun::Result RewriteRun::Rewrite(const std::string& path, ProblemReporter& reporter)
{
    try {
        return RewriteOnce(path, reporter);
    } catch (...) {
        // The rewrite put the file back itself; only its report is left to make.
        reporter.Warning(RewriteFailedText(path, ReasonOf(std::current_exception())));
    }
    return Result::Failed;
}

RewriteRun::Result RewriteRun::RewriteOnce(const std::string& path, ProblemReporter& reporter)
{
    FileIdentity identity;
    // A path whose identity can't be read is not reported here; it goes on to the rewrite like a
    // file not met before.
    if (IdentityOfPath(system, path, identity)) {
        if (const std::string* first = met.Find(identity)) {
            reporter.Warning(RepeatedFileText(path, *first));
            return Result::Repeated;
        }
    }
    // Both branches make a temporary of the same type, so since C++17 the object is built directly
    // in `rewrite`, without a copy or move.
    FileRewrite rewrite = choice ? FileRewrite(path, *choice, reporter, system, *sweep)
                                 : FileRewrite(path, *command, reporter, system, *sweep);
    const RewriteOutcome outcome = RewriteAlone(rewrite, keepBackups, keptBackups, system);
    // Noted whatever the outcome, so another name of a file that was opened but failed is a
    // repeat, not a second try. An exception from RewriteAlone skips both notes.
    if (rewrite.Opened())
        met.Add(rewrite.Original(), path);
    // After `a` is rewritten, a symbolic link to `a` leads to the new file, while a hard link made
    // earlier still leads to the old one. Each needs its own entry to be recognised.
    if (outcome == RewriteOutcome::Rewritten)
        met.Add(rewrite.Rewritten(), path);
    return outcome == RewriteOutcome::Rewritten ? Result::Rewritten
           : outcome == RewriteOutcome::Unchanged ? Result::Unchanged
                                                   : Result::Failed;
}

void DeleteBackups(const std::vector<std::string>& backups, ProblemReporter& reporter, FileSystem& system)
{
    for (const std::string& backup : backups) {
        std::string reason;
        if (!DeleteKeptBackup(system, backup, reason))
            reporter.FileError(FileErrorKind::DeleteFailed, backup, reason);
    }
}

std::vector<std::string> TransformFiles(const std::vector<std::string>& paths, Command& command,
                                        bool keepBackups, ProblemReporter& reporter,
                                        std::vector<std::string>& keptBackups, FileSystem& system)
{
    RewriteRun run(command, keepBackups, system);
    // `clashes` is indexed alongside `paths`, an empty text meaning no clash. Without backups it
    // is filled with empty texts, so the loop needs no second case.
    const std::vector<std::string> clashes =
        keepBackups ? BackupClashesOf(paths, system) : std::vector<std::string>(paths.size());
    std::vector<std::string> failed;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        // A clashing file gets its warning and is not rewritten, nor does it join `failed`.
        if (!clashes[index].empty())
            reporter.Warning(clashes[index]);
        else if (run.Rewrite(paths[index], reporter) == RewriteRun::Result::Failed)
            failed.push_back(paths[index]);
    }
    // Appended after whatever the caller's list already holds, and done even when some files
    // failed.
    keptBackups.insert(keptBackups.end(), run.KeptBackups().begin(), run.KeptBackups().end());
    return failed;
}
