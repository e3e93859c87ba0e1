#include "cli/file_arguments.h"

#include <unistd.h>

#include "cli/options.h"
#include "cli/stderr_reporter.h"
#include "files/file_list.h"
#include "files/folder_walk.h"
#include "files/path_expansion.h"

namespace {

// Fills `paths` from the list file, whose directory becomes the working
// directory as in the program, and `missing` with the entries that name
// nothing; false when the list gives nothing to do because it could not be
// read or is empty.
bool ReadList(const std::string& listFile, bool folders, std::vector<std::string>& paths,
              std::vector<std::string>& missing, StderrReporter& reporter, FileSystem& system)
{
    FileList list = ReadListFile(listFile, reporter, system, folders);
    (void)!chdir(list.folder.c_str());
    switch (list.status) {
    case FileListStatus::Unreadable:
        return false;
    case FileListStatus::Empty:
        reporter.Warning("The file " + listFile + " is empty.");
        return false;
    case FileListStatus::Read:
        break;
    }
    paths = std::move(list.paths);
    missing = std::move(list.missing);
    return true;
}

}  // namespace

namespace {

bool Gather(const Options& options, StderrReporter& reporter, FileSystem& system, bool checkBinaryLater,
            GatheredFiles& gathered, std::vector<std::string>* missing = nullptr)
{
    std::vector<std::string> paths = options.files;
    std::vector<std::string> unnamed;
    if (!options.listFile.empty() &&
        !ReadList(options.listFile, options.recursive, paths, unnamed, reporter, system))
        return false;
    if (missing)
        *missing = std::move(unnamed);
    // --files walks each folder, into subfolders only with -r.
    if (!options.recursive && options.mode != Options::Mode::Files) {
        gathered.files = std::move(paths);
        gathered.walked.assign(gathered.files.size(), false);
        return true;
    }
    WalkRules rules = WalkRulesOf(options);
    gathered.binaryLeftToCaller = checkBinaryLater && !rules.binary;
    rules.binary = rules.binary || checkBinaryLater;
    FolderWalk walk(rules);
    ExpandFolders(paths, walk,
                  [&reporter](const std::string& path, const std::string& reason) {
                      reporter.FileError(FileErrorKind::OpenFailed, path, reason);
                  },
                  gathered.files, &gathered.walked);
    gathered.counts = walk.Counts();
    return true;
}

}  // namespace

bool GatherFiles(const Options& options, StderrReporter& reporter, std::vector<std::string>& files,
                 FileSystem& system, std::vector<std::string>* missing)
{
    GatheredFiles gathered;
    if (!Gather(options, reporter, system, false, gathered, missing))
        return false;
    files = std::move(gathered.files);
    const std::string leftOut = LeftOutText(gathered.counts);
    if (!leftOut.empty())
        reporter.Warning(leftOut);
    return true;
}

bool GatherFilesCheckingBinaryLater(const Options& options, StderrReporter& reporter, GatheredFiles& gathered)
{
    return Gather(options, reporter, RealFileSystem(), true, gathered);
}
