#pragma once

#include <cerrno>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/file_identity.h"
#include "files/file_system.h"
#include "files/regular_file.h"

class Command;
class LeftoverSweep;

// What became of one file: rewritten; left exactly as it was because the
// command changed none of its bytes; or failed (reported, and whole).
enum class RewriteOutcome { Rewritten, Unchanged, Failed };

// The reason given for a rewrite that ran out of memory.
extern const char* const kNotEnoughMemory;

// The reason for an exception `thrown` (as std::current_exception gives it):
// kNotEnoughMemory for std::bad_alloc, the exception's own words otherwise.
std::string ReasonOf(std::exception_ptr thrown);

// Runs `call` (a system call through FileSystem); an empty string when it
// succeeds, else the reason it failed, or threw, for.
template <typename Call>
std::string TroubleOf(Call call)
{
    try {
        return call() == 0 ? std::string() : SystemReason(errno);
    } catch (...) {
        return ReasonOf(std::current_exception());
    }
}

// The warning for a rewrite that ended in something unforeseen (running out
// of memory, say): "Can't rewrite file F: Not enough memory."
std::string RewriteFailedText(const std::string& file, const std::string& reason);

// The backup name of a file: its path with ".bak" appended.
std::string BackupPathFor(const std::string& path);

// Reports why moving a file aside to its backup name failed (`error` from the
// rename): a taken backup name, a vanished file by the name the user gave
// (`path`), anything else by the file's name (`file`) and `backupPath`.
void ReportFailedMoveAside(int error, const std::string& path, const std::string& file,
                           const std::string& backupPath, ProblemReporter& reporter);

// Moves `path` aside to `backupPath`, never replacing an existing file there.
bool BackUpFile(const std::string& path, const std::string& backupPath, ProblemReporter& reporter,
                FileSystem& system = RealFileSystem());

// Rewrites one file in place through `command` (counters reset first).
// A path that is a symbolic link rewrites the file it points to, beside that
// file, so that the link stays a link. The file is opened once (no link
// followed at the last step, without blocking) and must be a regular file
// that the user may read and write (for root: one with a write bit);
// anything else is refused untouched. Every transformed line is written,
// followed by its own line end, to a new file beside it (see
// replacement_file.h) that gets the old owner, extended attributes and
// permission bits where permitted, and is flushed to disk. With `keepBackup`
// the backup is then made as a second name (hard link) of the old file and
// its path appended to `keptBackups`; where the file system makes no hard
// links, the old file is moved to the backup name instead. Last, once the
// name is checked to be still the file that was read, the new file is
// renamed over it. So the name holds the complete old or the complete new
// content at every instant, whatever ends the process; any failure or
// exception before the rename removes the new file and the backup made.
RewriteOutcome RewriteFile(const std::string& path, Command& command, bool keepBackup, ProblemReporter& reporter,
                           std::vector<std::string>& keptBackups, FileSystem& system = RealFileSystem());

// As RewriteFile; false when the file failed.
bool TransformFile(const std::string& path, Command& command, bool keepBackup, ProblemReporter& reporter,
                   std::vector<std::string>& keptBackups, FileSystem& system = RealFileSystem());

// The command for one file, chosen by what the file holds.
class CommandChoice {
public:
    virtual ~CommandChoice() = default;
    // The command for a file that is valid UTF-8 or not; null refuses the
    // file, which is then left untouched, with `refusal` saying why.
    virtual Command* For(bool fileIsUtf8, std::string& refusal) = 0;
    // Whether For gives a command either way. Then a file is written as
    // UTF-8 at once, and only written again when it turns out not to be;
    // otherwise it is read through first, so that a refused file stays as it is.
    virtual bool RefusesNone() { return false; }
};

// As above, with the command that `choice` gives for the opened file as it
// is valid UTF-8 or not.
RewriteOutcome RewriteFile(const std::string& path, CommandChoice& choice, bool keepBackup,
                           ProblemReporter& reporter, std::vector<std::string>& keptBackups,
                           FileSystem& system = RealFileSystem());
bool TransformFile(const std::string& path, CommandChoice& choice, bool keepBackup, ProblemReporter& reporter,
                   std::vector<std::string>& keptBackups, FileSystem& system = RealFileSystem());

// One Start processing: rewrites files one by one and never the same file
// twice, however it is named (path, link, hard link).
class RewriteRun {
public:
    enum class Result { Rewritten, Unchanged, Failed, Repeated };

    RewriteRun(Command& command, bool keepBackups, FileSystem& system = RealFileSystem());
    // Each file with the command `choice` gives for it.
    RewriteRun(CommandChoice& choice, bool keepBackups, FileSystem& system = RealFileSystem());
    ~RewriteRun();

    // TransformFile, unless the file was met before in this run: then a
    // warning names both paths and the file is left alone. Whatever throws
    // is reported as a failure of the file.
    Result Rewrite(const std::string& path, ProblemReporter& reporter);

    const std::vector<std::string>& KeptBackups() const { return keptBackups; }

private:
    Result RewriteOnce(const std::string& path, ProblemReporter& reporter);

    Command* command = nullptr;
    CommandChoice* choice = nullptr;
    bool keepBackups;
    FileSystem& system;
    FileIdentities met;
    std::vector<std::string> keptBackups;
    std::unique_ptr<LeftoverSweep> sweep;
};

// Deletes each backup; a failure is reported as DeleteFailed and the rest go on.
void DeleteBackups(const std::vector<std::string>& backups, ProblemReporter& reporter,
                   FileSystem& system = RealFileSystem());

// Rewrites every file in order as one run, going on after failures; returns
// the failed paths (a repeat, or a clash with the run's own backups, is no
// failure).
std::vector<std::string> TransformFiles(const std::vector<std::string>& paths, Command& command,
                                        bool keepBackups, ProblemReporter& reporter,
                                        std::vector<std::string>& keptBackups,
                                        FileSystem& system = RealFileSystem());

// The heading of the failed-files list: "These files couldn't be processed:".
extern const char* const kFailedFilesHeading;
