#include "cli/file_arguments.h"

#include <unistd.h>

#include "cli/options.h"
#include "cli/stderr_reporter.h"
#include "files/file_list.h"
#include "files/binary_files.h"
#include "files/folder_walk.h"
#include "files/parallel_run.h"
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

// Drops the walked files that are binary (counted), not regular files any
// more (counted), or unreadable (reported as the walk reports them).
void LeaveOutBinaryFiles(const Options& options, const FolderWalk::Problem& report, GatheredFiles& gathered)
{
    const unsigned workers = options.jobs > 0 ? options.jobs : ParallelRun::DefaultWorkers();
    std::vector<std::string> reasons;
    const std::vector<FileHead> heads = ReadFileHeads(gathered.files, gathered.walked, workers, reasons);
    std::size_t kept = 0;
    for (std::size_t index = 0; index < heads.size(); ++index) {
        switch (heads[index]) {
        case FileHead::Binary:
            ++gathered.counts.binary;
            continue;
        case FileHead::NotRegular:
            ++gathered.counts.special;
            continue;
        case FileHead::Unreadable:
            ++gathered.counts.problems;
            report(gathered.files[index], reasons[index]);
            continue;
        case FileHead::Text:
            break;
        }
        if (kept != index) {
            gathered.files[kept] = std::move(gathered.files[index]);
            gathered.walked[kept] = gathered.walked[index];
        }
        ++kept;
    }
    gathered.counts.files -= heads.size() - kept;
    gathered.files.resize(kept);
    gathered.walked.resize(kept);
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
    const bool checkBinary = !rules.binary;
    gathered.binaryLeftToCaller = checkBinaryLater && checkBinary;
    // The walk itself reads no file: the binary check reads them all at once after it.
    rules.binary = true;
    FolderWalk walk(rules);
    const auto report = [&reporter](const std::string& path, const std::string& reason) {
        reporter.FileError(FileErrorKind::OpenFailed, path, reason);
    };
    ExpandFolders(paths, walk, report, gathered.files, &gathered.walked);
    gathered.counts = walk.Counts();
    if (checkBinary && !checkBinaryLater)
        LeaveOutBinaryFiles(options, report, gathered);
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
