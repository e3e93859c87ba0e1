#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/file_error.h"

class Command;

// The backup name of a file: its path with ".bak" appended.
std::string BackupPathFor(const std::string& path);

// Moves `path` aside to `backupPath`, never replacing an existing file there.
bool BackUpFile(const std::string& path, const std::string& backupPath, ProblemReporter& reporter);

// Rewrites one file in place through `command` (counters reset first): moves it
// aside to its backup, writes every transformed line followed by its own line end under the
// old name with the old permission bits, then deletes the backup (after
// flushing the new file and its directory to disk) or, with `keepBackup`,
// appends its path to `keptBackups`. A path that is a symbolic link rewrites
// the file it points to, beside that file; anything but a regular file is
// refused untouched. On any failure the old bytes stay in place or in the
// backup; false then.
bool TransformFile(const std::string& path, Command& command, bool keepBackup,
                   ProblemReporter& reporter, std::vector<std::string>& keptBackups);

// Deletes each backup; a failure is reported as DeleteFailed and the rest go on.
void DeleteBackups(const std::vector<std::string>& backups, ProblemReporter& reporter);

// Rewrites every file in order, going on after failures; returns the failed paths.
std::vector<std::string> TransformFiles(const std::vector<std::string>& paths, Command& command,
                                        bool keepBackups, ProblemReporter& reporter,
                                        std::vector<std::string>& keptBackups);

// The heading of the failed-files list: "These files couldn't be processed:".
extern const char* const kFailedFilesHeading;

// "Operation complete." preceded, when some failed, by
// "<failed> of <total> files couldn't be transformated.\n".
std::string ProcessingSummary(std::size_t failed, std::size_t total);
