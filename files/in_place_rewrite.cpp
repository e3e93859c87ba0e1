#include "files/in_place_rewrite.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "language/command.h"
#include "files/file_fault_hook.h"
#include "files/file_operations.h"
#include "files/line_reader.h"
#include "files/line_stream_transform.h"
#include "files/output_buffer.h"

const char* const kFailedFilesHeading = "These files couldn't be processed:";

namespace {

const std::string kBackupSuffix = ".bak";

bool EntryExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The file a symbolic link finally points to; false when it points nowhere.
bool ResolveLink(const std::string& link, std::string& target)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(link.c_str(), nullptr), &std::free);
    if (!resolved)
        return false;
    target = resolved.get();
    return true;
}

// The file to rewrite: `path` itself, or the file it links to, which is moved
// aside and rewritten beside itself so that the link stays a link. Only
// regular files are rewritten; anything else is left as it is.
bool FileToRewrite(const std::string& path, std::string& file, ProblemReporter& reporter)
{
    file = path;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return true;  // moving it aside reports the missing file
    if (S_ISLNK(info.st_mode)) {
        if (!ResolveLink(path, file) || stat(file.c_str(), &info) != 0) {
            reporter.FileError(FileErrorKind::SourceMissing, path);
            return false;
        }
    }
    if (!S_ISREG(info.st_mode)) {
        reporter.FileError(FileErrorKind::OpenFailed, path);
        return false;
    }
    return true;
}

// The moved file's owner and permission bits, for the file that replaces it.
struct stat MovedFileStatus(const std::string& backupPath)
{
    struct stat info {};
    if (lstat(backupPath.c_str(), &info) != 0)
        info.st_mode = S_IFREG | 0600;
    return info;
}

// The file a backup was made of: its path without ".bak".
std::string RewrittenPathOf(const std::string& backupPath)
{
    const std::size_t length = backupPath.size() - kBackupSuffix.size();
    const bool named = backupPath.size() > kBackupSuffix.size() &&
                       backupPath.compare(length, kBackupSuffix.size(), kBackupSuffix) == 0;
    return named ? backupPath.substr(0, length) : std::string();
}

// A kept backup is the only safe copy of a file rewritten without a flush to
// disk: that file goes to disk before its backup is deleted.
bool DeleteKeptBackup(const std::string& backupPath)
{
    const std::string rewritten = RewrittenPathOf(backupPath);
    return (rewritten.empty() || SyncPathAndDirectory(rewritten)) && DeleteBackupFile(backupPath);
}

}  // namespace

std::string BackupPathFor(const std::string& path)
{
    return path + kBackupSuffix;
}

bool BackUpFile(const std::string& path, const std::string& backupPath, ProblemReporter& reporter)
{
    if (EntryExists(backupPath)) {
        reporter.FileError(FileErrorKind::BackupExists, backupPath);
        return false;
    }
    if (!FaultInjected(FileStep::MoveAside, EIO) && MoveNoReplace(path, backupPath))
        return true;
    if (errno == EEXIST)  // the backup name was taken after the check above
        reporter.FileError(FileErrorKind::BackupExists, backupPath);
    else if (!EntryExists(path))
        reporter.FileError(FileErrorKind::SourceMissing, path);
    else
        reporter.Warning(RenameErrorText(path, backupPath));
    return false;
}

bool TransformFile(const std::string& path, Command& command, bool keepBackup,
                   ProblemReporter& reporter, std::vector<std::string>& keptBackups)
{
    std::string file;
    if (!FileToRewrite(path, file, reporter))
        return false;
    const std::string backupPath = BackupPathFor(file);
    if (!BackUpFile(file, backupPath, reporter))
        return false;

    FileDescriptor newFile = CreateLike(file, MovedFileStatus(backupPath));
    if (!newFile.IsOpen()) {
        reporter.FileError(FileErrorKind::CreateFailed, file);
        return false;
    }
    FileDescriptor backup = OpenBackupForReading(backupPath);
    if (!backup.IsOpen()) {
        reporter.FileError(FileErrorKind::OpenFailed, backupPath);
        return false;
    }

    command.ResetCounters();
    LineReader reader(backup.Get(), ReadBackupBlock);
    OutputBuffer output(newFile.Get(), WriteNewBlock);
    const StreamOutcome outcome = TransformLineStream(reader, command, output);
    if (outcome == StreamOutcome::ReadFailed) {
        reporter.FileError(FileErrorKind::OpenFailed, backupPath);
        return false;
    }
    // The new content must be on disk before the only other copy is deleted.
    const bool written = outcome == StreamOutcome::Done && output.Flush() &&
                         (keepBackup || SyncFileAndDirectory(newFile.Get(), file)) && newFile.Close();
    if (!written) {
        reporter.FileError(FileErrorKind::WriteFailed, file);
        return false;
    }

    if (keepBackup)
        keptBackups.push_back(backupPath);
    else if (!DeleteBackupFile(backupPath))
        reporter.FileError(FileErrorKind::DeleteFailed, backupPath);
    return true;
}

void DeleteBackups(const std::vector<std::string>& backups, ProblemReporter& reporter)
{
    for (const std::string& backup : backups) {
        if (!DeleteKeptBackup(backup))
            reporter.FileError(FileErrorKind::DeleteFailed, backup);
    }
}

std::vector<std::string> TransformFiles(const std::vector<std::string>& paths, Command& command,
                                        bool keepBackups, ProblemReporter& reporter,
                                        std::vector<std::string>& keptBackups)
{
    std::vector<std::string> failed;
    for (const std::string& path : paths) {
        if (!TransformFile(path, command, keepBackups, reporter, keptBackups))
            failed.push_back(path);
    }
    return failed;
}

std::string ProcessingSummary(std::size_t failed, std::size_t total)
{
    const std::string complete = "Operation complete.";
    if (failed == 0)
        return complete;
    return std::to_string(failed) + " of " + std::to_string(total) +
           " files couldn't be transformated.\n" + complete;
}
