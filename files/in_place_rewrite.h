#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/file_identity.h"
#include "files/file_system.h"

class Command;

// The backup name of a file: its path with ".bak" appended.
std::string BackupPathFor(const std::string& path);

// Moves `path` aside to `backupPath`, never replacing an existing file there.
bool BackUpFile(const std::string& path, const std::string& backupPath, ProblemReporter& reporter,
                FileSystem& system = RealFileSystem());

// Rewrites one file in place through `command` (counters reset first).
// A path that is a symbolic link rewrites the file it points to, beside that
// file, so that the link stays a link. The file is opened once (no link
// followed at the last step, without blocking) and must be a regular file
// that the user may read and write (for root: one with a write bit);
// anything else is refused untouched. It is then moved aside to its backup,
// checked to be still the file that was opened, and every transformed line
// is written, followed by its own line end, to a new file under the old name that gets
// the old owner, extended attributes and permission bits where permitted.
// Then the backup is deleted (after the new file and its directory are on
// disk) or, with `keepBackup`, its path appended to `keptBackups`.
// Any failure after the move puts things back: the partial new file is
// removed and the original returns to its name, so that the name holds the
// complete old or the complete new content; only when that fails too, a
// warning says where the old content is. False when the file was not rewritten.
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
bool TransformFile(const std::string& path, CommandChoice& choice, bool keepBackup, ProblemReporter& reporter,
                   std::vector<std::string>& keptBackups, FileSystem& system = RealFileSystem());

// One Start processing: rewrites files one by one and never the same file
// twice, however it is named (path, link, hard link).
class RewriteRun {
public:
    enum class Result { Rewritten, Failed, Repeated };

    RewriteRun(Command& command, bool keepBackups, FileSystem& system = RealFileSystem());
    // Each file with the command `choice` gives for it.
    RewriteRun(CommandChoice& choice, bool keepBackups, FileSystem& system = RealFileSystem());

    // TransformFile, unless the file was met before in this run: then a
    // warning names both paths and the file is left alone.
    Result Rewrite(const std::string& path, ProblemReporter& reporter);

    const std::vector<std::string>& KeptBackups() const { return keptBackups; }

private:
    Command* command = nullptr;
    CommandChoice* choice = nullptr;
    bool keepBackups;
    FileSystem& system;
    FileIdentities met;
    std::vector<std::string> keptBackups;
};

// Deletes each backup; a failure is reported as DeleteFailed and the rest go on.
void DeleteBackups(const std::vector<std::string>& backups, ProblemReporter& reporter,
                   FileSystem& system = RealFileSystem());

// Rewrites every file in order as one run, going on after failures; returns
// the failed paths (a repeat is no failure).
std::vector<std::string> TransformFiles(const std::vector<std::string>& paths, Command& command,
                                        bool keepBackups, ProblemReporter& reporter,
                                        std::vector<std::string>& keptBackups,
                                        FileSystem& system = RealFileSystem());

// The heading of the failed-files list: "These files couldn't be processed:".
extern const char* const kFailedFilesHeading;
