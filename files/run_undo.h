#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/parallel_rewrite.h"

// What an undo of a processing run did.
struct UndoOutcome {
    std::size_t restored = 0;
    std::size_t leftAlone = 0;  // changed since the run, or without their backup
    std::size_t failed = 0;
    std::vector<std::string> consumedBackups;  // the backups put back, now gone
};

// Puts back every file of a run from its backup, in the run's order, but only
// a file that still holds exactly what the run wrote; each file left alone or
// failing is reported.
UndoOutcome UndoRun(const std::vector<ParallelRewrite::RewrittenFile>& files, ProblemReporter& reporter);

// Whether a backup of any of the run's files is still there to put back.
bool AnyBackupLeft(const std::vector<ParallelRewrite::RewrittenFile>& files);

// "<n> files were put back as they were before processing." and, when some
// were not, "\n<n> files were left as they are."
std::string UndoSummary(const UndoOutcome& outcome);
