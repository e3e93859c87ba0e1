#include "files/in_place_rewrite.h"

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_attributes.h"
#include "files/file_descriptor.h"
#include "files/file_operations.h"
#include "files/line_reader.h"
#include "files/line_stream_transform.h"
#include "files/output_buffer.h"
#include "files/path_text.h"
#include "files/regular_file.h"
#include "files/trusted_links.h"
#include "language/command.h"
#include "files/utf8_content.h"

const char* const kFailedFilesHeading = "These files couldn't be processed:";

namespace {

const std::string kBackupSuffix = ".bak";

// Where a file's bytes are when putting them back under its name failed.
std::string MovedAsideText(const std::string& path, const std::string& backupPath)
{
    return "The old content of " + path + " is kept in " + backupPath + ".";
}

// Moves `name` to `backupName` in `directory`, reporting a failure in the
// program's words: a vanished file by the name the user gave (`path`), a
// failed rename by the file's name (`file`) and `backupPath`.
bool MoveAside(FileSystem& system, int directory, const std::string& name, const std::string& backupName,
               const std::string& path, const std::string& file, const std::string& backupPath,
               ProblemReporter& reporter)
{
    struct stat taken;
    if (system.StatAt(directory, backupName.c_str(), taken, AT_SYMLINK_NOFOLLOW) == 0) {
        reporter.FileError(FileErrorKind::BackupExists, backupPath, {});
        return false;
    }
    if (MoveNoReplace(system, directory, name, backupName))
        return true;
    const int error = errno;
    if (error == EEXIST)  // the backup name was taken after the check above
        reporter.FileError(FileErrorKind::BackupExists, backupPath, {});
    else if (error == ENOENT)
        reporter.FileError(FileErrorKind::SourceMissing, path, {});
    else
        reporter.Warning(RenameErrorText(file, backupPath, SystemReason(error)));
    return false;
}

// The rewrite of one file, step by step; each step reports its own failure.
class FileRewrite {
public:
    FileRewrite(const std::string& path, Command& command, ProblemReporter& reporter, FileSystem& system)
        : path(path), file(path), command(&command), reporter(reporter), system(system)
    {
    }
    FileRewrite(const std::string& path, CommandChoice& choice, ProblemReporter& reporter, FileSystem& system)
        : path(path), file(path), choice(&choice), reporter(reporter), system(system)
    {
    }

    bool Run(bool keepBackup, std::vector<std::string>& keptBackups)
    {
        if (!Locate() || !OpenSource() || !CheckWritable() || !ChooseCommand() ||
            !MoveAside(system, directory.Get(), name, backupName, path, file, backupPath, reporter))
            return false;
        if (!IsFileAt(system, directory.Get(), backupName, original)) {
            // Not what was opened: somebody else's file, which goes back untouched.
            reporter.FileError(FileErrorKind::OpenFailed, path, kNameChanged);
            if (!MoveNoReplace(system, directory.Get(), backupName, name))
                reporter.Warning("The file that was named " + file + " is now named " + backupPath + ".");
            return false;
        }
        if (!CreateNew() || !WriteNew(keepBackup)) {
            PutBack();
            return false;
        }
        Finish(keepBackup, keptBackups);
        return true;
    }

    bool Opened() const { return source.IsOpen(); }
    FileIdentity Original() const { return original; }
    FileIdentity Rewritten() const { return rewritten; }

private:
    // Reports a failure to reach the file as the system tells it.
    bool Unreachable(int error, const std::string& reason)
    {
        if (error == ENOENT && reason != kNotARegularFile)
            reporter.FileError(FileErrorKind::SourceMissing, path, {});
        else
            reporter.FileError(FileErrorKind::OpenFailed, path, error == ELOOP ? kNameChanged : reason);
        return false;
    }

    // A link is followed to the file it finally names; that file's directory is opened.
    bool Locate()
    {
        if (path.find('\0') != std::string::npos)
            return Unreachable(ENOENT, {});
        struct stat entry;
        if (system.StatAt(AT_FDCWD, path.c_str(), entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode) &&
            !system.Resolve(path, file))
            return Unreachable(errno, SystemReason(errno));
        name = NamePart(file);
        backupName = name + kBackupSuffix;
        backupPath = BackupPathFor(file);
        directory = OpenDirectoryOf(system, file);
        if (!directory.IsOpen())
            return Unreachable(errno, SystemReason(errno));
        if (name.empty() || name == "." || name == "..")
            return Unreachable(0, kNotARegularFile);
        std::string refusal;
        if (!FollowsOnlyTrustedLinks(path, directory.Get(), name, refusal))
            return Unreachable(0, refusal);
        return true;
    }

    bool OpenSource()
    {
        std::string reason;
        struct stat info;
        source = OpenRegularFile(system, directory.Get(), name, O_NOFOLLOW, info, reason);
        if (!source.IsOpen())
            return Unreachable(errno, reason);
        original = IdentityOf(info);
        originalStatus = info;
        return true;
    }

    // The user must be allowed to write the file itself, not only its
    // directory; root may write anything, so for root a file without any
    // write bit counts as read-only.
    bool CheckWritable()
    {
        if (geteuid() == 0 && (originalStatus.st_mode & 0222) == 0)
            return Unreachable(0, kReadOnly);
        FileDescriptor writable(
            system.Open(directory.Get(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!writable.IsOpen()) {
            const int error = errno;
            const bool denied = error == EACCES || error == EPERM;
            return Unreachable(error, denied ? std::string(kReadOnly) : SystemReason(error));
        }
        struct stat info;
        if (system.Stat(writable.Get(), info) != 0 || IdentityOf(info) != original)
            return Unreachable(0, kNameChanged);
        return true;
    }

    // With a choice, the command goes by whether what was opened is UTF-8.
    // When neither kind is refused, writing finds that out (see WriteNew).
    bool ChooseCommand()
    {
        if (!choice)
            return true;
        std::string refusal;
        if (choice->RefusesNone()) {
            command = choice->For(true, refusal);
            otherwise = choice->For(false, refusal);
            return true;
        }
        bool utf8 = true;
        if (!ReadsAsUtf8(system, source.Get(), utf8))
            return Unreachable(errno, SystemReason(errno));
        command = choice->For(utf8, refusal);
        if (!command)
            reporter.Warning(refusal);
        return command != nullptr;
    }

    bool CreateNew()
    {
        target = FileDescriptor(system.Open(directory.Get(), name.c_str(),
                                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
        struct stat info;
        if (!target.IsOpen() || system.Stat(target.Get(), info) != 0) {
            reporter.FileError(FileErrorKind::CreateFailed, file, SystemReason(errno));
            return false;
        }
        rewritten = IdentityOf(info);
        created = true;
        CopyOwnerAndAttributes(system, source.Get(), target.Get(), originalStatus);
        return true;
    }

    // A file taken for UTF-8 that turns out not to be is written again from
    // its start with the other command.
    bool WriteNew(bool keepBackup)
    {
        StreamOutcome outcome = WriteLines(otherwise != nullptr);
        if (outcome == StreamOutcome::NotUtf8) {
            command = otherwise;
            outcome = StartOver() ? WriteLines(false) : StreamOutcome::WriteFailed;
        }
        if (outcome == StreamOutcome::ReadFailed) {
            reporter.FileError(FileErrorKind::OpenFailed, backupPath, SystemReason(errno));
            return false;
        }
        // The permission bits come last, since writing may clear some of them.
        // The new content must be on disk before the only other copy is deleted.
        const bool written = outcome == StreamOutcome::Done &&
                             system.ChangeMode(target.Get(), originalStatus.st_mode & 07777) == 0 &&
                             (keepBackup || SyncFileAndDirectory(system, target.Get(), directory.Get())) &&
                             target.Close();
        if (!written)
            reporter.FileError(FileErrorKind::WriteFailed, file, SystemReason(errno));
        return written;
    }

    // Every line through the command into the new file, flushed; with
    // `watchUtf8`, stops at the first block that is not UTF-8.
    StreamOutcome WriteLines(bool watchUtf8)
    {
        command->ResetCounters();
        LineReader reader(source.Get(), system);
        if (watchUtf8)
            reader.WatchUtf8();
        OutputBuffer output(target.Get(), system);
        const StreamOutcome outcome = TransformLineStream(reader, *command, output);
        if (outcome == StreamOutcome::Done && !output.Flush())
            return StreamOutcome::WriteFailed;
        return outcome;
    }

    bool StartOver()
    {
        return lseek(source.Get(), 0, SEEK_SET) == 0 && ftruncate(target.Get(), 0) == 0 &&
               lseek(target.Get(), 0, SEEK_SET) == 0;
    }

    // After a failure past the move aside: the name gets the old file back.
    void PutBack()
    {
        std::string reason;
        const bool cleared = !created || UnlinkIfFileAt(system, directory.Get(), name, rewritten, reason);
        if (!cleared || !IsFileAt(system, directory.Get(), backupName, original) ||
            !MoveNoReplace(system, directory.Get(), backupName, name))
            reporter.Warning(MovedAsideText(file, backupPath));
    }

    void Finish(bool keepBackup, std::vector<std::string>& keptBackups)
    {
        std::string reason;
        if (keepBackup)
            keptBackups.push_back(backupPath);
        else if (!UnlinkIfFileAt(system, directory.Get(), backupName, original, reason))
            reporter.FileError(FileErrorKind::DeleteFailed, backupPath, reason);
    }

    const std::string path;
    std::string file;  // `path`, or the file that the link `path` names
    std::string name;
    std::string backupName;
    std::string backupPath;
    Command* command = nullptr;
    CommandChoice* choice = nullptr;
    // The command for a file that is not UTF-8, when the choice refuses none.
    Command* otherwise = nullptr;
    ProblemReporter& reporter;
    FileSystem& system;
    FileDescriptor directory;
    FileDescriptor source;
    FileDescriptor target;
    struct stat originalStatus {};
    FileIdentity original;
    FileIdentity rewritten;
    bool created = false;
};

// A kept backup is the only safe copy of a file rewritten without a flush to
// disk: that file goes to disk before its backup is deleted.
bool DeleteKeptBackup(FileSystem& system, const std::string& backupPath, std::string& reason)
{
    const bool named = backupPath.size() > kBackupSuffix.size() &&
                       backupPath.compare(backupPath.size() - kBackupSuffix.size(), std::string::npos,
                                          kBackupSuffix) == 0;
    const std::string rewritten = named ? backupPath.substr(0, backupPath.size() - kBackupSuffix.size()) : "";
    FileDescriptor directory = OpenDirectoryOf(system, backupPath);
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

std::string BackupPathFor(const std::string& path)
{
    return path + kBackupSuffix;
}

bool BackUpFile(const std::string& path, const std::string& backupPath, ProblemReporter& reporter,
                FileSystem& system)
{
    return MoveAside(system, AT_FDCWD, path, backupPath, path, path, backupPath, reporter);
}

bool TransformFile(const std::string& path, Command& command, bool keepBackup, ProblemReporter& reporter,
                   std::vector<std::string>& keptBackups, FileSystem& system)
{
    return FileRewrite(path, command, reporter, system).Run(keepBackup, keptBackups);
}

bool TransformFile(const std::string& path, CommandChoice& choice, bool keepBackup, ProblemReporter& reporter,
                   std::vector<std::string>& keptBackups, FileSystem& system)
{
    return FileRewrite(path, choice, reporter, system).Run(keepBackup, keptBackups);
}

RewriteRun::RewriteRun(Command& command, bool keepBackups, FileSystem& system)
    : command(&command), keepBackups(keepBackups), system(system)
{
}

RewriteRun::RewriteRun(CommandChoice& choice, bool keepBackups, FileSystem& system)
    : choice(&choice), keepBackups(keepBackups), system(system)
{
}

// Both the file as it was and the file that replaced it are noted, so that
// a later name of either is known as a repeat.
RewriteRun::Result RewriteRun::Rewrite(const std::string& path, ProblemReporter& reporter)
{
    FileIdentity identity;
    if (IdentityOfPath(system, path, identity)) {
        if (const std::string* first = met.Find(identity)) {
            reporter.Warning(RepeatedFileText(path, *first));
            return Result::Repeated;
        }
    }
    std::unique_ptr<FileRewrite> own = choice ? std::make_unique<FileRewrite>(path, *choice, reporter, system)
                                              : std::make_unique<FileRewrite>(path, *command, reporter, system);
    FileRewrite& rewrite = *own;
    const bool done = rewrite.Run(keepBackups, keptBackups);
    if (rewrite.Opened())
        met.Add(rewrite.Original(), path);
    if (done)
        met.Add(rewrite.Rewritten(), path);
    return done ? Result::Rewritten : Result::Failed;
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
    std::vector<std::string> failed;
    for (const std::string& path : paths) {
        if (run.Rewrite(path, reporter) == RewriteRun::Result::Failed)
            failed.push_back(path);
    }
    keptBackups.insert(keptBackups.end(), run.KeptBackups().begin(), run.KeptBackups().end());
    return failed;
}
