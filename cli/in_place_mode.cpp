#include "cli/in_place_mode.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/stderr_reporter.h"
#include "files/file_list.h"
#include "files/in_place_rewrite.h"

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

    RewriteRun run(command, !options.deleteBackups, system);
    std::vector<std::string> failed;
    std::size_t repeats = 0;
    for (const std::string& path : paths) {
        switch (run.Rewrite(path, reporter)) {
        case RewriteRun::Result::Rewritten:
            break;
        case RewriteRun::Result::Failed:
            failed.push_back(path);
            break;
        case RewriteRun::Result::Repeated:
            ++repeats;
            break;
        }
    }
    if (!failed.empty()) {
        reporter.Warning(kFailedFilesHeading);
        for (const std::string& path : failed)
            reporter.Warning(path);
    }
    reporter.Warning(ProcessingSummary(failed.size(), paths.size() - repeats));
    // Any warning about a file fails the run: a missing list entry, a
    // repeat, a backup that could not be deleted.
    return failed.empty() && repeats == 0 && reporter.FileErrors() == 0 ? 0 : 1;
}
