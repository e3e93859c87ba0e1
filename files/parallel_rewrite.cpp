#include "files/parallel_rewrite.h"

#include <sys/resource.h>

#include <algorithm>
#include <limits>

#include "files/background_closer.h"
#include "files/backup_clashes.h"
#include "files/file_identity.h"
#include "files/file_rewrite.h"
#include "files/in_place_rewrite.h"
#include "files/replacement_file.h"
#include "files/rewrite_batch.h"
#include "language/command.h"

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// The descriptors the batches of all workers may hold open together: a
// half of what the process may open, the rest left to everything else.
std::size_t DescriptorsForBatches()
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 512;
    return std::max<std::size_t>(8, static_cast<std::size_t>(limit.rlim_cur / 2));
}

// The old files waiting for the closers: a part of the descriptors the
// batches leave, and few enough that the disk space they hold is freed soon.
std::size_t OldFilesWaitingToClose()
{
    return std::min<std::size_t>(4096, DescriptorsForBatches() / 2);
}

// Consecutive files, small enough that each worker gets several batches (a
// stop then waits for little, and a short run is flushed file by file, as it
// always was) and that the descriptors the batches hold open (three per
// file: its folder, the old file and the new) stay well within the process's
// limit with any number of workers. Larger batches share one flush among
// more files.
std::vector<std::size_t> BatchStarts(std::size_t files, unsigned workers)
{
    const std::size_t most = std::min<std::size_t>(ParallelRewrite::kBatchFiles, DescriptorsForBatches() / 3 / workers);
    const std::size_t share = (files + 8 * workers - 1) / (8 * workers);
    const std::size_t size = std::max<std::size_t>(1, std::min(most, share));
    std::vector<std::size_t> starts;
    for (std::size_t start = 0; start < files; start += size)
        starts.push_back(start);
    starts.push_back(files);
    return starts;
}

ParallelRewrite::FileResult ResultOf(RewriteOutcome outcome)
{
    switch (outcome) {
    case RewriteOutcome::Rewritten:
        return ParallelRewrite::FileResult::Rewritten;
    case RewriteOutcome::Unchanged:
        return ParallelRewrite::FileResult::Unchanged;
    case RewriteOutcome::Failed:
        break;
    }
    return ParallelRewrite::FileResult::Failed;
}

}  // namespace

// The files of one batch written so far, waiting for their common flush.
class ParallelRewrite::Pending {
public:
    Pending(FileSystem& system, BackgroundCloser& closer) : batch(system), closer(closer) {}

    void Add(std::size_t index, std::unique_ptr<FileRewrite> rewrite)
    {
        bytes += rewrite->Size();
        batch.Add(*rewrite);
        indexes.push_back(index);
        rewrites.push_back(std::move(rewrite));
    }
    std::uint64_t Bytes() const { return bytes; }

    // Flushes and renames; then settles each file's outcome.
    template <typename Settle>
    void Commit(Settle settle)
    {
        std::vector<std::string> kept;
        try {
            batch.Commit(kept);
        } catch (...) {
            // What was not renamed is rolled back below, each file reported.
            const std::string reason = ReasonOf(std::current_exception());
            for (std::unique_ptr<FileRewrite>& rewrite : rewrites) {
                if (rewrite->Prepared())
                    rewrite->Abandon(reason);
            }
        }
        for (std::size_t at = 0; at < rewrites.size(); ++at) {
            settle(indexes[at], *rewrites[at]);
            closer.Close(rewrites[at]->TakeOldFile());
        }
        rewrites.clear();
        indexes.clear();
        bytes = 0;
    }

private:
    RewriteBatch batch;
    BackgroundCloser& closer;
    std::vector<std::size_t> indexes;
    std::vector<std::unique_ptr<FileRewrite>> rewrites;
    std::uint64_t bytes = 0;
};

ParallelRewrite::ParallelRewrite(const std::vector<std::string>& paths, const Settings& settings,
                                 FileSystem& system)
    : paths(paths), keepBackups(settings.keepBackups), system(system),
      earlierNames(EarlierNamesOf(paths, system)),
      backupClashes(settings.keepBackups ? BackupClashesOf(paths, system) : std::vector<std::string>(paths.size())),
      outcomes(paths.size()), batchStarts(BatchStarts(paths.size(), std::max(1u, settings.workers))),
      progress(paths), sweep(new LeftoverSweep(system))
{
    const unsigned workers = std::max(1u, settings.workers);
    // No more closers than workers will run: one for each batch at most.
    const std::size_t closers = std::min<std::size_t>(workers, batchStarts.size() - 1);
    closer.reset(new BackgroundCloser(static_cast<unsigned>(closers), OldFilesWaitingToClose()));
    writing.reset(new std::atomic<std::size_t>[workers]);
    for (unsigned worker = 0; worker < workers; ++worker) {
        writing[worker] = kNone;
        commands.emplace_back(new Command);
        if (settings.prepare)
            settings.prepare(*commands.back());
        commands.back()->Parse(settings.commandText);
        commands.back()->SetKeepLineIfNoMatch(settings.keepLineIfNoMatch);
        if (settings.choiceFor)
            choices.push_back(settings.choiceFor(*commands.back()));
    }
    run.reset(new ParallelRun(batchStarts.size() - 1, workers,
                              [this](std::size_t batch, unsigned worker, ProblemReporter&) {
                                  return RewriteBatchOf(batch, worker);
                              },
                              settings.workerNiceness));
}

ParallelRewrite::~ParallelRewrite() = default;

void ParallelRewrite::Stop()
{
    stopping = true;
    run->Stop();
}

RunProgress::Figures ParallelRewrite::Progress() const
{
    std::vector<std::size_t> running;
    for (std::size_t worker = 0; worker < commands.size(); ++worker) {
        const std::size_t index = writing[worker];
        if (index != kNone)
            running.push_back(index);
    }
    std::sort(running.begin(), running.end());
    return progress.Now(running);
}

// The files of a batch are written one after the other, and flushed and
// renamed together: at the end, or whenever what waits grows large.
int ParallelRewrite::RewriteBatchOf(std::size_t batch, unsigned worker)
{
    Pending pending(system, *closer);
    const auto settle = [this](std::size_t index, FileRewrite& rewrite) {
        Outcome& outcome = outcomes[index];
        if (rewrite.Outcome() == RewriteOutcome::Rewritten && keepBackups) {
            try {
                outcome.keptBackup = rewrite.KeptBackup();
                outcome.stamped = StampOf(paths[index], outcome.stamp);
            } catch (...) {
                // Without its stamp the file is left out of an undo; it is rewritten all the same.
            }
        }
        Settle(index, ResultOf(rewrite.Outcome()));
    };
    for (std::size_t index = batchStarts[batch]; index < batchStarts[batch + 1] && !stopping; ++index) {
        writing[worker] = index;
        Start(index, worker, pending);
        writing[worker] = kNone;
        if (pending.Bytes() >= kBatchBytes)
            pending.Commit(settle);
    }
    pending.Commit(settle);
    return 0;
}

// Writes one file's new content, or settles the file at once when there is
// nothing to flush: refused, failed or unchanged.
void ParallelRewrite::Start(std::size_t index, unsigned worker, Pending& pending)
{
    Outcome& outcome = outcomes[index];
    outcome.started = true;
    try {
        if (Refused(index))
            return Settle(index, FileResult::Repeated);
        std::unique_ptr<FileRewrite> rewrite(
            choices.empty() ? new FileRewrite(paths[index], *commands[worker], outcome.reports, system, *sweep)
                            : new FileRewrite(paths[index], *choices[worker], outcome.reports, system, *sweep));
        if (rewrite->Prepare(keepBackups))
            pending.Add(index, std::move(rewrite));
        else
            Settle(index, ResultOf(rewrite->Outcome()));
    } catch (...) {
        // The rewrite put the file back itself; only its report is left to make.
        outcome.reports.Warning(RewriteFailedText(paths[index], ReasonOf(std::current_exception())));
        Settle(index, FileResult::Failed);
    }
}

bool ParallelRewrite::Refused(std::size_t index)
{
    Outcome& outcome = outcomes[index];
    if (!earlierNames[index].empty())
        outcome.reports.Warning(RepeatedFileText(paths[index], earlierNames[index]));
    else if (!backupClashes[index].empty())
        outcome.reports.Warning(backupClashes[index]);
    else
        return false;
    return true;
}

void ParallelRewrite::Settle(std::size_t index, FileResult result)
{
    outcomes[index].result = result;
    progress.Finished(index);
}

void ParallelRewrite::HandOn(ProblemReporter& reporter, std::chrono::milliseconds wait, const FileDone& fileDone)
{
    run->HandOn(
        reporter, [&](std::size_t batch, int) { HandOnBatch(batch, reporter, fileDone); }, wait);
}

// A stopped batch hands on the files it started; the rest stay untouched.
void ParallelRewrite::HandOnBatch(std::size_t batch, ProblemReporter& reporter, const FileDone& fileDone)
{
    for (std::size_t index = batchStarts[batch]; index < batchStarts[batch + 1]; ++index) {
        Outcome& outcome = outcomes[index];
        if (!outcome.started)
            continue;
        ++handedOn;
        outcome.reports.HandOnTo(reporter);
        outcome.reports = DeferredReporter();
        Take(index, outcome.result);
        if (fileDone)
            fileDone(index, outcome.result);
    }
}

void ParallelRewrite::Take(std::size_t index, FileResult result)
{
    Outcome& outcome = outcomes[index];
    switch (result) {
    case FileResult::Repeated:
        ++repeats;
        return;
    case FileResult::Failed:
        failed.push_back(paths[index]);
        return;
    case FileResult::Unchanged:
        ++unchanged;
        return;
    case FileResult::Rewritten:
        break;
    }
    ++rewritten;
    if (!outcome.keptBackup.empty())
        keptBackups.push_back(outcome.keptBackup);
    if (outcome.stamped)
        rewrittenFiles.push_back({paths[index], outcome.stamp});
}
