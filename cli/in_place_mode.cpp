#include "cli/in_place_mode.h"

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/file_arguments.h"
#include "cli/interrupt_flag.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/stderr_reporter.h"
#include "files/in_place_rewrite.h"
#include "files/old_backups.h"
#include "files/parallel_rewrite.h"
#include "files/run_headline.h"
#include "files/run_progress.h"
#include "language/command.h"

namespace {

// The heading and then every path on a line of its own.
std::string FailedList(const std::vector<std::string>& missing, const std::vector<std::string>& failed)
{
    std::string text = kFailedFilesHeading;
    for (const auto* paths : {&missing, &failed}) {
        for (const std::string& path : *paths)
            text += "\n" + path;
    }
    return text;
}

// Files whose backup name is taken already: their old backups are deleted,
// each named, or the files leave the run. Returns how many left it.
std::size_t SettleOldBackups(const Options& options, StderrReporter& reporter, std::vector<std::string>& paths,
                             FileSystem& system)
{
    const std::vector<OldBackup> old = FindOldBackups(paths, system);
    if (options.skipBackedUp) {
        for (const OldBackup& backup : old)
            reporter.Warning("Left out " + paths[backup.index] + ": its backup " + backup.backupPath +
                             " is there already.");
        paths = WithoutOldBackups(paths, old);
        return old.size();
    }
    for (const std::string& deleted : DeleteOldBackups(old, reporter, system))
        reporter.Warning("Deleted the old backup " + deleted + ".");
    return 0;
}

}  // namespace

int RunInPlace(Command& command, const Options& options, StderrReporter& reporter, FileSystem& system)
{
    std::vector<std::string> paths;
    std::vector<std::string> missing;
    if (!GatherFiles(options, reporter, paths, system, &missing))
        return 1;
    std::size_t leftOut = 0;
    if (options.replaceOldBackups || options.skipBackedUp)
        leftOut = SettleOldBackups(options, reporter, paths, system);

    ParallelRewrite::Settings settings;
    settings.commandText = options.command;
    settings.keepLineIfNoMatch = command.KeepLineIfNoMatch();
    settings.keepBackups = !options.deleteBackups;
    settings.workers = options.jobs > 0 ? options.jobs : ParallelRun::DefaultWorkers();
    const Characters characters = command.GetCharacters();
    settings.prepare = [characters](Command& own) { own.SetCharacters(characters); };

    InterruptFlag interrupt;
    ProgressLine progress(reporter, ProgressLine::StyleFor(options.progress));
    ParallelRewrite run(paths, settings, system);
    bool stopped = false;
    while (!run.Over()) {
        if (interrupt.Raised() && !stopped) {
            run.Stop();
            stopped = true;
        }
        run.HandOn(progress, std::chrono::milliseconds(100));
        progress.Show(ProgressText(run.Progress()));
    }
    progress.End();
    RunCounts counts;
    counts.rewritten = run.Rewritten();
    counts.unchanged = run.Unchanged();
    counts.failed = missing.size() + run.Failed().size();
    counts.untouched = stopped ? run.Untouched() : 0;
    counts.leftOut = leftOut;
    if (counts.failed > 0)
        reporter.Warning(FailedList(missing, run.Failed()));
    reporter.Warning(RunHeadline(counts));
    // A signal that came too late to leave a file untouched changed nothing.
    if (counts.untouched > 0)
        return interrupt.ExitStatus();
    // Any warning about a file fails the run: a missing list entry, a
    // repeat, a backup that could not be deleted.
    return counts.failed == 0 && run.Repeats() == 0 && reporter.FileErrors() == 0 ? 0 : 1;
}
