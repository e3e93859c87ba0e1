#include "cli/in_place_mode.h"

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/interrupt_flag.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "cli/stderr_reporter.h"
#include "files/file_list.h"
#include "files/in_place_rewrite.h"
#include "files/parallel_rewrite.h"
#include "files/run_progress.h"
#include "language/command.h"

namespace {

// Fills `paths` from the list file, whose directory becomes the working
// directory as in the program; false when the list gives nothing to do
// because it could not be read or is empty.
bool ReadList(const std::string& listFile, std::vector<std::string>& paths, StderrReporter& reporter,
              FileSystem& system)
{
    FileList list = ReadListFile(listFile, reporter, system);
    (void)!chdir(list.folder.c_str());
    switch (list.status) {
    case FileListStatus::Unreadable:
        return false;
    case FileListStatus::Empty:
        reporter.Warning("The file is empty.");
        return false;
    case FileListStatus::Read:
        break;
    }
    paths = std::move(list.paths);
    return true;
}

}  // namespace

int RunInPlace(Command& command, const Options& options, StderrReporter& reporter, FileSystem& system)
{
    std::vector<std::string> paths = options.files;
    if (!options.listFile.empty() && !ReadList(options.listFile, paths, reporter, system))
        return 1;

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
    if (!run.Failed().empty()) {
        reporter.Warning(kFailedFilesHeading);
        for (const std::string& path : run.Failed())
            reporter.Warning(path);
    }
    if (stopped) {
        reporter.Warning(StoppedSummary(run.Rewritten(), run.Failed().size(), run.Untouched()));
        return InterruptFlag::kExitStatus;
    }
    reporter.Warning(ProcessingSummary(run.Failed().size(), paths.size() - run.Repeats()));
    // Any warning about a file fails the run: a missing list entry, a
    // repeat, a backup that could not be deleted.
    return run.Failed().empty() && run.Repeats() == 0 && reporter.FileErrors() == 0 ? 0 : 1;
}
