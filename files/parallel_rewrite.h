#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/backup_restore.h"
#include "files/deferred_reporter.h"
#include "files/file_error.h"
#include "files/file_system.h"
#include "files/in_place_rewrite.h"
#include "files/parallel_run.h"
#include "files/run_progress.h"

class BackgroundCloser;
class Command;
class LeftoverSweep;

// One Start processing over a selection: several files are rewritten at once,
// each by a worker with a command of its own and as one unit with its own
// counters. Reports, the failed list and the kept backups come out in the
// selection's order, exactly as a run of one file after the other gives them.
// Each worker takes the files in batches of consecutive ones and flushes
// them to disk together (RewriteBatch): all new files of a batch are written,
// flushed at once, then renamed, then flushed once more.
// A file named twice (by identity, as the run starts) is rewritten once; its
// later names get a warning and count neither as rewritten nor as failed. So
// do names that clash with the run's own backups (BackupClashesOf).
class ParallelRewrite {
public:
    struct Settings {
        std::string commandText;  // must parse
        bool keepLineIfNoMatch = true;
        bool keepBackups = true;
        unsigned workers = 1;
        // Where each file's command depends on what the file holds: makes a
        // worker's choice from the worker's own parsed command.
        std::function<std::unique_ptr<CommandChoice>(Command& parsed)> choiceFor;
        // Sets up each worker's command before it parses the text.
        std::function<void(Command& command)> prepare;
        // Nice steps the workers run below the caller (ParallelRun).
        int workerNiceness = 0;
    };
    // A file rewritten with its backup kept, as it was right after writing.
    struct RewrittenFile {
        std::string path;
        WrittenStamp stamp;
    };

    enum class FileResult { Rewritten, Unchanged, Failed, Repeated };
    // Told of each file once its reports were handed on, in order.
    using FileDone = std::function<void(std::size_t index, FileResult result)>;

    // The system must take calls from several threads at once.
    ParallelRewrite(const std::vector<std::string>& paths, const Settings& settings,
                    FileSystem& system = RealFileSystem());
    ~ParallelRewrite();

    // Hands on the files finished next in order, waiting up to `wait` when none is.
    void HandOn(ProblemReporter& reporter, std::chrono::milliseconds wait, const FileDone& fileDone = {});
    // No file is started after this; those in progress are finished (the
    // files of a batch written so far are flushed and renamed).
    void Stop();
    bool Over() const { return run->Over(); }
    RunProgress::Figures Progress() const;

    std::size_t Total() const { return paths.size(); }
    std::size_t Rewritten() const { return rewritten; }
    // Files the command left as they were, which were not written.
    std::size_t Unchanged() const { return unchanged; }
    const std::vector<std::string>& Failed() const { return failed; }
    std::size_t Repeats() const { return repeats; }
    // Files never started because the run was stopped; final once Over.
    std::size_t Untouched() const { return paths.size() - handedOn; }
    const std::vector<std::string>& KeptBackups() const { return keptBackups; }
    const std::vector<RewrittenFile>& RewrittenFiles() const { return rewrittenFiles; }

    // Files a worker takes at once, and the bytes after which it flushes
    // what it has written without waiting for the rest of its batch.
    static constexpr std::size_t kBatchFiles = 512;
    static constexpr std::uint64_t kBatchBytes = std::uint64_t(64) << 20;

private:
    struct Outcome {
        DeferredReporter reports;
        FileResult result = FileResult::Failed;
        bool started = false;
        std::string keptBackup;
        WrittenStamp stamp;
        bool stamped = false;
    };
    class Pending;
    int RewriteBatchOf(std::size_t batch, unsigned worker);
    void Start(std::size_t index, unsigned worker, Pending& pending);
    bool Refused(std::size_t index);
    void Settle(std::size_t index, FileResult result);
    void HandOnBatch(std::size_t batch, ProblemReporter& reporter, const FileDone& fileDone);
    void Take(std::size_t index, FileResult result);

    const std::vector<std::string> paths;
    const bool keepBackups;
    FileSystem& system;
    // Per file, the earlier path naming the same file, which alone is rewritten.
    const std::vector<std::string> earlierNames;
    // Per file, the warning that refuses it as a backup of this run, or empty.
    const std::vector<std::string> backupClashes;
    std::vector<std::unique_ptr<Command>> commands;  // one per worker
    std::vector<std::unique_ptr<CommandChoice>> choices;  // one per worker, or none
    std::vector<Outcome> outcomes;                   // one per file, filled by its worker
    std::vector<std::size_t> batchStarts;            // the first file of each batch, then the end
    RunProgress progress;
    std::unique_ptr<LeftoverSweep> sweep;  // shared by the workers
    std::unique_ptr<BackgroundCloser> closer;  // shared by the workers: the old files
    std::atomic<bool> stopping{false};
    // Per worker, the file it writes now, or kNone.
    std::unique_ptr<std::atomic<std::size_t>[]> writing;
    std::size_t handedOn = 0;
    std::size_t rewritten = 0;
    std::size_t unchanged = 0;
    std::vector<std::string> failed;
    std::size_t repeats = 0;
    std::vector<std::string> keptBackups;
    std::vector<RewrittenFile> rewrittenFiles;
    std::unique_ptr<ParallelRun> run;  // last: its workers use all of the above
};
