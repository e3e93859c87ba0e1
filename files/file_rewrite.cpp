#include "files/file_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>

#include "files/file_attributes.h"
#include "files/file_operations.h"
#include "files/line_reader.h"
#include "files/output_buffer.h"
#include "files/path_text.h"
#include "files/regular_file.h"
#include "files/source_comparison.h"
#include "files/trusted_links.h"
#include "files/utf8_content.h"
#include "language/command.h"

namespace {

// Where a file's bytes are when putting them back under its name failed.
std::string MovedAsideText(const std::string& path, const std::string& backupPath)
{
    return "The old content of " + path + " is kept in " + backupPath + ".";
}

// Errors of link(2) that say the file system makes no hard links here.
bool LinksImpossible(int error)
{
    return error == EPERM || error == EXDEV || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
           error == EMLINK;
}

}  // namespace

FileRewrite::FileRewrite(const std::string& path, Command& command, ProblemReporter& reporter, FileSystem& system,
                         LeftoverSweep& sweep)
    : path(path), file(path), command(&command), reporter(reporter), system(system), sweep(sweep)
{
}

FileRewrite::FileRewrite(const std::string& path, CommandChoice& choice, ProblemReporter& reporter,
                         FileSystem& system, LeftoverSweep& sweep)
    : path(path), file(path), choice(&choice), reporter(reporter), system(system), sweep(sweep)
{
}

FileRewrite::~FileRewrite()
{
    RollBack();
}

// Whatever a step throws, the file is put back as it was and the failure
// reported; the exception goes no further.
template <typename Step>
bool FileRewrite::Guarded(Step step)
{
    std::string reason;
    try {
        return step();
    } catch (...) {
        reason = ReasonOf(std::current_exception());
    }
    outcome = RewriteOutcome::Failed;
    RollBack();
    try {
        reporter.Warning(RewriteFailedText(file, reason));
    } catch (...) {
        // Not even the report fits in memory: the file is whole all the same.
    }
    return false;
}

bool FileRewrite::Fail()
{
    outcome = RewriteOutcome::Failed;
    RollBack();
    return false;
}

bool FileRewrite::Prepare(bool keep)
{
    keepBackup = keep;
    return Guarded([this] { return PrepareSteps(); });
}

bool FileRewrite::PrepareSteps()
{
    if (!Locate() || !OpenSource() || !CheckWritable() || !ChooseCommand())
        return Fail();
    sweep.Sweep(directory.Get());
    if (!CreateNew() || !WriteNew())
        return Fail();
    if (unchanged) {
        RollBack();
        outcome = RewriteOutcome::Unchanged;
        return false;
    }
    // Only a file that changes needs its backup name.
    return BackupNameFree() || Fail();
}

void FileRewrite::Abandon(const std::string& reason)
{
    Guarded([&] {
        reporter.FileError(FileErrorKind::WriteFailed, file, reason);
        return Fail();
    });
}

bool FileRewrite::Commit()
{
    return Guarded([this] { return CommitSteps() || Fail(); });
}

// The name must still be the file that was read, itself and not through a
// link, when the backup is made and when the new file takes its place.
bool FileRewrite::CommitSteps()
{
    if (!StillNamed())
        return false;
    if (keepBackup && !LinkBackup())
        return false;
    if (movedAside) {
        if (MoveNoReplace(system, directory.Get(), replacementName, name)) {
            committed = true;
        } else {
            reporter.FileError(FileErrorKind::WriteFailed, file, SystemReason(errno));
            return false;
        }
    } else {
        if (!StillNamed())
            return false;
        if (system.Rename(directory.Get(), replacementName.c_str(), directory.Get(), name.c_str()) != 0) {
            reporter.FileError(FileErrorKind::WriteFailed, file, SystemReason(errno));
            return false;
        }
        committed = true;
    }
    created = false;
    backupLinked = false;
    movedAside = false;
    replacement.Reset();
    outcome = RewriteOutcome::Rewritten;
    return true;
}

bool FileRewrite::StillNamed()
{
    if (IsFileAt(system, directory.Get(), name, original))
        return true;
    reporter.FileError(FileErrorKind::OpenFailed, path, kNameChanged);
    return false;
}

// The backup is a second name of the old file, so that the file's name
// itself never goes away. The link is made by name, and checked after.
bool FileRewrite::LinkBackup()
{
    if (system.Link(directory.Get(), name.c_str(), directory.Get(), backupName.c_str()) != 0) {
        const int error = errno;
        if (error == EEXIST)
            reporter.FileError(FileErrorKind::BackupExists, backupPath, {});
        else if (LinksImpossible(error))
            return MoveAsideInstead();
        else
            reporter.Warning(RenameErrorText(file, backupPath, SystemReason(error)));
        return false;
    }
    backupLinked = true;
    if (IsFileAt(system, directory.Get(), backupName, original))
        return true;
    // The name was given to another file just before the link: that link goes again.
    (void)system.Unlink(directory.Get(), backupName.c_str());
    backupLinked = false;
    reporter.FileError(FileErrorKind::OpenFailed, path, kNameChanged);
    return false;
}

// Where the file system has no hard links, the old file moves to the backup
// name and the new one takes the free name, as before atomic replacement.
bool FileRewrite::MoveAsideInstead()
{
    if (!MoveNoReplace(system, directory.Get(), name, backupName)) {
        ReportFailedMoveAside(errno, path, file, backupPath, reporter);
        return false;
    }
    movedAside = true;
    if (IsFileAt(system, directory.Get(), backupName, original))
        return true;
    // Not what was opened: somebody else's file, which goes back untouched.
    reporter.FileError(FileErrorKind::OpenFailed, path, kNameChanged);
    if (!MoveNoReplace(system, directory.Get(), backupName, name))
        reporter.Warning("The file that was named " + file + " is now named " + backupPath + ".");
    movedAside = false;
    return false;
}

void FileRewrite::Finish(const std::string& problem)
{
    Guarded([&] {
        if (!problem.empty())
            reporter.FileError(FileErrorKind::WriteFailed, file, problem);
        if (keepBackup && outcome == RewriteOutcome::Rewritten)
            keptBackup = backupPath;
        return true;
    });
    // Past the rename the file is rewritten, whatever the report said.
    if (committed)
        outcome = RewriteOutcome::Rewritten;
}

void FileRewrite::RollBack()
{
    try {
        RollBackSteps();
    } catch (...) {
        // The steps report what they leave behind before anything can throw.
    }
}

// Undoes what was done before the rename, in reverse: the new file goes,
// and the backup made here goes or returns to the name.
void FileRewrite::RollBackSteps()
{
    if (committed)
        return;
    std::string reason;
    if (created) {
        created = false;
        // Made here exclusively: until its identity is known, the name alone tells it.
        if (rewritten == FileIdentity{})
            (void)system.Unlink(directory.Get(), replacementName.c_str());
        else
            (void)UnlinkIfFileAt(system, directory.Get(), replacementName, rewritten, reason);
    }
    replacement.Reset();
    if (backupLinked) {
        backupLinked = false;
        // Only while the name still holds the old file is the backup a spare.
        if (!IsFileAt(system, directory.Get(), name, original))
            reporter.Warning(MovedAsideText(file, backupPath));
        else if (!UnlinkIfFileAt(system, directory.Get(), backupName, original, reason))
            reporter.FileError(FileErrorKind::DeleteFailed, backupPath, reason);
    }
    if (movedAside) {
        movedAside = false;
        if (!IsFileAt(system, directory.Get(), backupName, original) ||
            !MoveNoReplace(system, directory.Get(), backupName, name))
            reporter.Warning(MovedAsideText(file, backupPath));
    }
}

// Reports a failure to reach the file as the system tells it.
bool FileRewrite::Unreachable(int error, const std::string& reason)
{
    if (error == ENOENT && reason != kNotARegularFile)
        reporter.FileError(FileErrorKind::SourceMissing, path, {});
    else
        reporter.FileError(FileErrorKind::OpenFailed, path, error == ELOOP ? kNameChanged : reason);
    return false;
}

// A link is followed to the file it finally names; that file's directory is opened.
bool FileRewrite::Locate()
{
    if (path.find('\0') != std::string::npos)
        return Unreachable(ENOENT, {});
    struct stat entry;
    if (system.StatAt(AT_FDCWD, path.c_str(), entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode) &&
        !system.Resolve(path, file))
        return Unreachable(errno, SystemReason(errno));
    name = NamePart(file);
    backupName = name + ".bak";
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

bool FileRewrite::OpenSource()
{
    std::string reason;
    struct stat info;
    source = OpenRegularFile(system, directory.Get(), name, O_NOFOLLOW, info, reason);
    if (!source.IsOpen())
        return Unreachable(errno, reason);
    original = IdentityOf(info);
    originalStatus = info;
    opened = true;
    return true;
}

// The user must be allowed to write the file itself, not only its
// directory; root may write anything, so for root a file without any
// write bit counts as read-only.
bool FileRewrite::CheckWritable()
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
bool FileRewrite::ChooseCommand()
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

// A kept backup never replaces a file: a taken name refuses the file before
// anything is written (and the link would refuse it again).
bool FileRewrite::BackupNameFree()
{
    struct stat taken;
    if (!keepBackup || system.StatAt(directory.Get(), backupName.c_str(), taken, AT_SYMLINK_NOFOLLOW) != 0)
        return true;
    reporter.FileError(FileErrorKind::BackupExists, backupPath, {});
    return false;
}

bool FileRewrite::CreateNew()
{
    replacement = CreateReplacement(system, directory.Get(), name, replacementName);
    struct stat info;
    if (!replacement.IsOpen()) {
        reporter.FileError(FileErrorKind::CreateFailed, file, SystemReason(errno));
        return false;
    }
    created = true;
    if (system.Stat(replacement.Get(), info) != 0) {
        reporter.FileError(FileErrorKind::CreateFailed, file, SystemReason(errno));
        return false;
    }
    rewritten = IdentityOf(info);
    CopyOwnerAndAttributes(system, source.Get(), replacement.Get(), originalStatus);
    return true;
}

// A file taken for UTF-8 that turns out not to be is written again from
// its start with the other command: the new file again, never the name.
bool FileRewrite::WriteNew()
{
    SourceComparison comparison(source.Get(), system);
    StreamOutcome written = WriteLines(otherwise != nullptr, comparison);
    if (written == StreamOutcome::NotUtf8) {
        command = otherwise;
        comparison.Restart();
        written = StartOver() ? WriteLines(false, comparison) : StreamOutcome::WriteFailed;
    }
    if (written == StreamOutcome::ReadFailed) {
        reporter.FileError(FileErrorKind::OpenFailed, path, SystemReason(errno));
        return false;
    }
    unchanged = written == StreamOutcome::Done && comparison.Same();
    if (unchanged)
        return true;
    // The permission bits come last, since writing may clear some of them.
    if (written != StreamOutcome::Done || system.ChangeMode(replacement.Get(), originalStatus.st_mode & 07777) != 0) {
        reporter.FileError(FileErrorKind::WriteFailed, file, SystemReason(errno));
        return false;
    }
    return true;
}

// Every line through the command into the new file, flushed and compared
// with the old; with `watchUtf8`, stops at the first block that is not UTF-8.
StreamOutcome FileRewrite::WriteLines(bool watchUtf8, SourceComparison& comparison)
{
    command->ResetCounters();
    LineReader reader(source.Get(), system);
    if (watchUtf8)
        reader.WatchUtf8();
    OutputBuffer output(replacement.Get(), system);
    output.CompareWith(comparison);
    const StreamOutcome result = TransformLineStream(reader, *command, output);
    if (result == StreamOutcome::Done && !output.Flush())
        return StreamOutcome::WriteFailed;
    return result;
}

bool FileRewrite::StartOver()
{
    return lseek(source.Get(), 0, SEEK_SET) == 0 && system.Truncate(replacement.Get(), 0) == 0 &&
           lseek(replacement.Get(), 0, SEEK_SET) == 0;
}
