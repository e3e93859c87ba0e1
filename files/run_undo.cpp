/*
 * Takes a run back file by file: RestoreBackup decides each file's outcome from the stamp the run
 * recorded, and UndoRun only tallies them. One file's failure does not stop the rest.
 */
#include "files/run_undo.h"

#include <sys/stat.h>

UndoOutcome UndoRun(const std::vector<ParallelRewrite::RewrittenFile>& files, ProblemReporter& reporter)
{
    UndoOutcome outcome;
    for (const ParallelRewrite::RewrittenFile& file : files) {
        // Worked out before the restore, which uses the backup up.
        const std::string backup = RestoredBackupPath(file.path);
        switch (RestoreBackup(file.path, &file.stamp, reporter)) {
        case RestoreOutcome::Restored:
            ++outcome.restored;
            outcome.consumedBackups.push_back(backup);
            break;
        case RestoreOutcome::NoBackup:
        case RestoreOutcome::Changed:
            ++outcome.leftAlone;
            break;
        case RestoreOutcome::Failed:
            ++outcome.failed;
            break;
        }
    }
    return outcome;
}

bool AnyBackupLeft(const std::vector<ParallelRewrite::RewrittenFile>& files)
{
    for (const ParallelRewrite::RewrittenFile& file : files) {
        struct stat info;
        // lstat does not follow a symbolic link, so a link counts as there even when its target is
        // gone; any error counts as no backup.
        if (lstat(RestoredBackupPath(file.path).c_str(), &info) == 0)
            return true;
    }
    return false;
}

std::string UndoSummary(const UndoOutcome& outcome)
{
    std::string text = std::to_string(outcome.restored) + " files were put back as they were before processing.";
    // Both kinds are merged: 1 left alone and 2 failed read as "3 files were left as they are."
    const std::size_t notRestored = outcome.leftAlone + outcome.failed;
    if (notRestored > 0)
        text += "\n" + std::to_string(notRestored) + " files were left as they are.";
    return text;
}
