#include "cli/in_place_mode.h"

#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/stderr_reporter.h"
#include "files/file_list.h"
#include "files/in_place_rewrite.h"

namespace {

// Fills `paths` from the list file; false when the list gives nothing to do
// because it could not be read or is empty.
bool ReadList(const std::string& listFile, std::vector<std::string>& paths, StderrReporter& reporter)
{
    switch (ReadFileListPaths(listFile, paths, reporter)) {
    case FileListStatus::Unreadable:
        return false;
    case FileListStatus::Empty:
        reporter.Warning("The file is empty.");
        return false;
    case FileListStatus::Read:
        break;
    }
    return true;
}

}  // namespace

int RunInPlace(Command& command, const Options& options, StderrReporter& reporter)
{
    std::vector<std::string> paths = options.files;
    if (!options.listFile.empty() && !ReadList(options.listFile, paths, reporter))
        return 1;
    const bool listComplete = reporter.FileErrors() == 0;  // no missing entry

    std::vector<std::string> keptBackups;
    const std::vector<std::string> failed =
        TransformFiles(paths, command, !options.deleteBackups, reporter, keptBackups);
    if (!failed.empty()) {
        reporter.Warning(kFailedFilesHeading);
        for (const std::string& path : failed)
            reporter.Warning(path);
    }
    reporter.Warning(ProcessingSummary(failed.size(), paths.size()));
    return failed.empty() && listComplete ? 0 : 1;
}
