#pragma once

#include <string>
#include <vector>

#include "files/file_system.h"
#include "files/folder_walk.h"

class StderrReporter;
struct Options;

// The files that the command line names: the FILE arguments or the entries
// of the --list file (whose folder becomes the working directory), with
// -r (or --files) each folder among them standing for the files its walk takes. Folders
// that cannot be read are reported as file errors, and what the walks left
// out (binary files, files reached twice) in one line. False when there is
// nothing to do because the list could not be read or is empty. The list's
// entries that name nothing go to `missing` when given, after their report.
bool GatherFiles(const Options& options, StderrReporter& reporter, std::vector<std::string>& files,
                 FileSystem& system = RealFileSystem(), std::vector<std::string>* missing = nullptr);

// The files as GatherFiles finds them, for a caller that reads every file
// anyway: the walks do not look for binary files (what they would leave out
// is in `binaryLeftToCaller`); `walked` marks the files a walk gave, for the
// caller to check, and `counts` holds what the walks left out, for the one
// line the caller reports once it knows the binary files.
struct GatheredFiles {
    std::vector<std::string> files;
    std::vector<bool> walked;
    WalkCounts counts;
    bool binaryLeftToCaller = false;
};
bool GatherFilesCheckingBinaryLater(const Options& options, StderrReporter& reporter, GatheredFiles& gathered);
