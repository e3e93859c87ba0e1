/*
 * Prints the paths that GatherFiles finds, one per line, through a buffer flushed once at the end.
 */
#include "cli/files_mode.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cli/file_arguments.h"
#include "cli/options.h"
#include "cli/stderr_reporter.h"
#include "files/output_buffer.h"
#include "files/regular_file.h"

int RunFileListing(const Options& options, StderrReporter& reporter)
{
    std::vector<std::string> found;
    GatherFiles(options, reporter, found);
    OutputBuffer output(STDOUT_FILENO);
    for (const std::string& file : found)
        output.AppendLine(file);
    if (!output.Flush()) {
        reporter.Warning("Error when writing to standard output: " + SystemReason(errno) + ".");
        return 1;
    }
    // An unreadable folder does not stop the listing: the files found elsewhere are printed and
    // only the status tells.
    return reporter.FileErrors() > 0 ? 1 : 0;
}
