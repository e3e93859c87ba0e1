/*
 * Restores the paths one after another, going on past failures, and sums them up at the end.
 */
#include "cli/restore_mode.h"

#include "cli/stderr_reporter.h"
#include "files/backup_restore.h"

int RunRestore(const std::vector<std::string>& paths, StderrReporter& reporter)
{
    std::size_t failed = 0;
    for (const std::string& path : paths) {
        // Without a stamp to compare, later changes to the file don't stop its restore.
        if (RestoreBackup(path, nullptr, reporter) != RestoreOutcome::Restored)
            ++failed;
    }
    if (failed == 0)
        return 0;
    reporter.Warning(std::to_string(failed) + " of " + std::to_string(paths.size()) + " files couldn't be restored.");
    return 1;
}
