// lnw: the command-line face of Linewright. It filters text like the classic
// tools, or rewrites files in place exactly as the program's Start processing.

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/diff_mode.h"
#include "cli/file_arguments.h"
#include "cli/files_mode.h"
#include "cli/filter_mode.h"
#include "cli/in_place_mode.h"
#include "cli/options.h"
#include "cli/restore_mode.h"
#include "cli/stderr_reporter.h"
#include "files/open_file_limit.h"
#include "files/parallel_run.h"
#include "files/standard_descriptors.h"
#include "language/command.h"

namespace {

// The refusal, then the command with a caret under the fault and why.
void ReportSyntaxError(const std::string& text, const SyntaxError& error)
{
    const std::string report = "lnw: Syntax error. Unable to continue.\n" + text + "\n" +
                               CaretLine(text, error.position) + " " + error.reason + " (character " +
                               std::to_string(error.position + 1) + ")\n";
    std::fwrite(report.data(), 1, report.size(), stderr);
}

// Beyond eight, a block of lines is shared out faster than it is written.
unsigned FilterThreads(const Options& options)
{
    return options.jobs > 0 ? options.jobs : std::min(ParallelRun::DefaultWorkers(), 8u);
}

int RunCommand(const Options& options)
{
    Command command;
    command.SetCharacters(options.bytes ? Characters::Bytes : Characters::Utf8WhereValid);
    if (!command.Parse(options.command)) {
        ReportSyntaxError(options.command, command.Error());
        return 2;
    }
    command.SetKeepLineIfNoMatch(options.keepLines);
    StderrReporter reporter;
    if (options.mode == Options::Mode::InPlace)
        return RunInPlace(command, options, reporter);
    if (options.mode == Options::Mode::Diff)
        return RunDiff(options, reporter);
    std::vector<std::string> files;
    GatherFiles(options, reporter, files);
    const int status = RunFilter(command, files, reporter, FilterThreads(options));
    return reporter.FileErrors() > 0 ? 1 : status;
}

// The status of a run whose own work gave `status`. A write that failed
// fails the run too: to standard output, said on standard error; to
// standard error, where nothing can be said.
int WithFailedWrites(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "lnw: Error when writing to standard output: %s.\n", std::strerror(errno));
        status = std::max(status, 1);
    }
    if (std::ferror(stderr))
        status = std::max(status, 1);
    return status;
}

int RunMode(const Options& options)
{
    switch (options.mode) {
    case Options::Mode::Restore: {
        StderrReporter reporter;
        return RunRestore(options.files, reporter);
    }
    case Options::Mode::Files: {
        StderrReporter reporter;
        return RunFileListing(options, reporter);
    }
    case Options::Mode::Help:
        std::fputs(kHelp, stdout);
        return 0;
    case Options::Mode::Version:
        std::fputs(kVersion, stdout);
        return 0;
    default:
        break;
    }
    try {
        return RunCommand(options);
    } catch (const std::bad_alloc&) {
        std::fputs("lnw: Memory allocation error. Memory is probably full.\n", stderr);
        return 1;
    } catch (const std::exception& error) {
        // Caught so that the stack unwinds: a run's workers finish their files.
        std::fprintf(stderr, "lnw: Internal error: %s.\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    OpenStandardDescriptors();
    RaiseOpenFileLimit();
    // A reader that went away (`lnw ... | head`) makes writes fail with EPIPE,
    // an error each write reports, instead of killing lnw mid-run.
    signal(SIGPIPE, SIG_IGN);
    Options options;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "lnw: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    return WithFailedWrites(RunMode(options));
}
