/*
 * Runs the command over many files on several workers and writes what would change to standard
 * output, leaving the files alone. RunDiff gathers the files and hands them to a DiffRun. Its
 * DiffOne, called with a worker number, fills the file's slot in diffs and returns a Result, and
 * Take turns that into output and totals. The exit status is settled only once the run is over.
 */
#include "cli/diff_mode.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cli/file_arguments.h"
#include "cli/options.h"
#include "cli/stderr_reporter.h"
#include "files/change_totals.h"
#include "files/file_diff.h"
#include "files/file_identity.h"
#include "files/output_buffer.h"
#include "files/parallel_run.h"
#include "files/regular_file.h"
#include "language/command.h"

namespace {

enum Result { kUnchanged, kChanged, kFailed, kRepeated, kBinary };

class DiffRun {
public:
    DiffRun(const Options& options, GatheredFiles gathered)
        : options(options), paths(std::move(gathered.files)), walked(std::move(gathered.walked)),
          checkBinary(gathered.binaryLeftToCaller), counts(gathered.counts),
          earlierNames(EarlierNamesOfNamed()), diffs(this->paths.size())
    {
    }

    int Run(StderrReporter& reporter)
    {
        // A jobs value of 0 means that no -j was given.
        const unsigned workers = options.jobs > 0 ? options.jobs : ParallelRun::DefaultWorkers();
        for (unsigned worker = 0; worker < workers; ++worker) {
            commands.emplace_back(new Command);
            commands.back()->SetCharacters(options.bytes ? Characters::Bytes : Characters::Utf8WhereValid);
            // The result needs no check, because RunCommand has already refused a command that
            // does not parse.
            commands.back()->Parse(options.command);
            commands.back()->SetKeepLineIfNoMatch(options.keepLines);
        }
        ParallelRun run(paths.size(), workers, [this](std::size_t index, unsigned worker, ProblemReporter& reporter) {
            return DiffOne(index, worker, reporter);
        });
        OutputBuffer output(STDOUT_FILENO);
        while (!run.Over())
            run.HandOn(reporter, [&](std::size_t index, int result) { Take(index, result, output); },
                       std::chrono::milliseconds(100));
        // This waits for the loop to end, because Take adds the binary files to counts.
        const std::string leftOut = LeftOutText(counts);
        if (!leftOut.empty())
            reporter.Warning(leftOut);
        // Repeats and binary files leave the total but failed files stay in it: 10 paths with 1
        // repeat and 2 binary files give 7.
        if (options.stat)
            output.AppendLine(ChangeTotalText(changedLines, changedFiles, paths.size() - repeats - counts.binary));
        if (!output.Flush()) {
            reporter.Warning("Error when writing to standard output: " + SystemReason(errno) + ".");
            return 2;
        }
        // A failure outranks changes, so a run with three changed files and one unreadable file
        // returns 2, not 1.
        return failed ? 2 : changedFiles > 0 ? 1 : 0;
    }

private:
    // The earlier name of each file named twice. A walk never gives a file
    // met before, so only the files named themselves are looked at.
    std::vector<std::string> EarlierNamesOfNamed() const
    {
        std::vector<std::string> named;
        for (std::size_t index = 0; index < paths.size(); ++index) {
            if (!walked[index])
                named.push_back(paths[index]);
        }
        // The answers come in the order of named, so the loop below deals them back to their
        // places. For paths a, d/x, a, with d/x walked, the result is "", "", "a".
        const std::vector<std::string> earlier = EarlierNamesOf(named);
        std::vector<std::string> all(paths.size());
        for (std::size_t index = 0, next = 0; index < paths.size(); ++index) {
            if (!walked[index])
                all[index] = earlier[next++];
        }
        return all;
    }

    int DiffOne(std::size_t index, unsigned worker, ProblemReporter& reporter)
    {
        if (!earlierNames[index].empty()) {
            reporter.Warning(RepeatedFileText(paths[index], earlierNames[index]));
            return kRepeated;
        }
        std::string reason;
        // Only walked files are checked for being binary; a file named by the user is compared
        // whatever it holds.
        if (!DiffFileLines(paths[index], DiffNameOf(paths[index]), *commands[worker], options.stat,
                           checkBinary && walked[index], diffs[index], reason)) {
            // Worded as the other modes word a file that is not there.
            if (reason == SystemReason(ENOENT))
                reporter.FileError(FileErrorKind::SourceMissing, paths[index], {});
            else
                reporter.FileError(FileErrorKind::OpenFailed, paths[index], reason);
            return kFailed;
        }
        // This is asked before the changed lines are looked at, so that a binary file never counts
        // as changed or unchanged.
        if (diffs[index].binary)
            return kBinary;
        return diffs[index].changedLines > 0 ? kChanged : kUnchanged;
    }

    void Take(std::size_t index, int result, OutputBuffer& output)
    {
        FileDiff& diff = diffs[index];
        switch (result) {
        case kFailed:
            failed = true;
            return;
        case kRepeated:
            ++repeats;
            return;
        case kBinary:
            ++counts.binary;
            return;
        case kUnchanged:
            return;
        default:
            break;
        }
        ++changedFiles;
        changedLines += diff.changedLines;
        if (options.stat) {
            output.AppendLine(DiffNameOf(paths[index]) + " | " + std::to_string(diff.changedLines));
        } else {
            output.Block().Append(diff.text);
            output.WriteIfFull();
        }
        // The text is dropped once handed to the output, so that a long run does not hold every
        // diff until its end.
        diff = FileDiff();
    }

    const Options& options;
    // The initializer of earlierNames reads paths and walked, so both must stay declared before
    // it.
    const std::vector<std::string> paths;
    const std::vector<bool> walked;
    const bool checkBinary;  // the walks left the binary check to this run
    WalkCounts counts;
    const std::vector<std::string> earlierNames;
    // Sized once and never resized, so each call of DiffOne can write its own element without a
    // lock.
    std::vector<FileDiff> diffs;
    std::vector<std::unique_ptr<Command>> commands;  // one per worker
    std::uint64_t changedLines = 0;
    std::uint64_t changedFiles = 0;
    std::size_t repeats = 0;
    bool failed = false;
};

}  // namespace

int RunDiff(const Options& options, StderrReporter& reporter)
{
    GatheredFiles gathered;
    if (!GatherFilesCheckingBinaryLater(options, reporter, gathered))
        return 2;
    const int status = DiffRun(options, std::move(gathered)).Run(reporter);
    // Folders that could not be read were reported while gathering, which DiffRun does not know
    // of, so they turn its 0 or 1 into 2 here.
    return reporter.FileErrors() > 0 ? 2 : status;
}
