#include "files/parallel_rewrite.h"

#include <algorithm>

#include "files/file_identity.h"
#include "files/in_place_rewrite.h"
#include "language/command.h"

ParallelRewrite::ParallelRewrite(const std::vector<std::string>& paths, const Settings& settings,
                                 FileSystem& system)
    : paths(paths), keepBackups(settings.keepBackups), system(system),
      earlierNames(EarlierNamesOf(paths, system)), outcomes(paths.size()), progress(paths)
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
    const bool done = choices.empty() ? TransformFile(paths[index], *commands[worker], keepBackups, reporter,
                                                      outcome.keptBackups, system)
                                      : TransformFile(paths[index], *choices[worker], keepBackups, reporter,
                                                      outcome.keptBackups, system);
    if (done && keepBackups)
        outcome.stamped = StampOf(paths[index], outcome.stamp);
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
