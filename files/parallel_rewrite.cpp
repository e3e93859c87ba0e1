#include "files/parallel_rewrite.h"

#include <algorithm>

#include "files/backup_clashes.h"
#include "files/file_identity.h"
#include "files/file_rewrite.h"
#include "files/replacement_file.h"
#include "files/rewrite_batch.h"
#include "files/in_place_rewrite.h"
#include "language/command.h"

ParallelRewrite::ParallelRewrite(const std::vector<std::string>& paths, const Settings& settings,
                                 FileSystem& system)
    : paths(paths), keepBackups(settings.keepBackups), system(system),
      earlierNames(EarlierNamesOf(paths, system)),
      backupClashes(settings.keepBackups ? BackupClashesOf(paths, system) : std::vector<std::string>(paths.size())),
      outcomes(paths.size()), progress(paths),
      sweep(new LeftoverSweep(system))
{
    const unsigned workers = std::max(1u, settings.workers);
    for (unsigned worker = 0; worker < workers; ++worker) {
        commands.emplace_back(new Command);
        if (settings.prepare)
            settings.prepare(*commands.back());
        commands.back()->Parse(settings.commandText);
        commands.back()->SetKeepLineIfNoMatch(settings.keepLineIfNoMatch);
        if (settings.choiceFor)
            choices.push_back(settings.choiceFor(*commands.back()));
    }
    run.reset(new ParallelRun(paths.size(), workers, [this](std::size_t index, unsigned worker, ProblemReporter& reporter) {
        return RewriteOne(index, worker, reporter);
    }, settings.workerNiceness));
}

ParallelRewrite::~ParallelRewrite() = default;

int ParallelRewrite::RewriteOne(std::size_t index, unsigned worker, ProblemReporter& reporter)
{
    Outcome& outcome = outcomes[index];
    if (!earlierNames[index].empty()) {
        reporter.Warning(RepeatedFileText(paths[index], earlierNames[index]));
        progress.Finished(index);
        return static_cast<int>(FileResult::Repeated);
    }
    if (!backupClashes[index].empty()) {
        reporter.Warning(backupClashes[index]);
        progress.Finished(index);
        return static_cast<int>(FileResult::Repeated);
    }
    bool done = false;
    try {
        FileRewrite rewrite = choices.empty()
                                  ? FileRewrite(paths[index], *commands[worker], reporter, system, *sweep)
                                  : FileRewrite(paths[index], *choices[worker], reporter, system, *sweep);
        done = RewriteAlone(rewrite, keepBackups, outcome.keptBackups, system) != RewriteOutcome::Failed;
        if (done && keepBackups)
            outcome.stamped = StampOf(paths[index], outcome.stamp);
    } catch (...) {
        // The rewrite put the file back itself; only its report is left to make.
        reporter.Warning(RewriteFailedText(paths[index], ReasonOf(std::current_exception())));
    }
    progress.Finished(index);
    return static_cast<int>(done ? FileResult::Rewritten : FileResult::Failed);
}

void ParallelRewrite::HandOn(ProblemReporter& reporter, std::chrono::milliseconds wait, const FileDone& fileDone)
{
    run->HandOn(
        reporter,
        [&](std::size_t index, int result) {
            Take(index, static_cast<FileResult>(result));
            if (fileDone)
                fileDone(index, static_cast<FileResult>(result));
        },
        wait);
}

void ParallelRewrite::Take(std::size_t index, FileResult result)
{
    Outcome& outcome = outcomes[index];
    if (result == FileResult::Repeated) {
        ++repeats;
        return;
    }
    if (result != FileResult::Rewritten) {
        failed.push_back(paths[index]);
        return;
    }
    ++rewritten;
    keptBackups.insert(keptBackups.end(), outcome.keptBackups.begin(), outcome.keptBackups.end());
    if (outcome.stamped)
        rewrittenFiles.push_back({paths[index], outcome.stamp});
}
