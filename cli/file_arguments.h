#pragma once

#include <string>
#include <vector>

#include "files/file_system.h"

class StderrReporter;
struct Options;

// The files that the command line names: the FILE arguments or the entries
// of the --list file (whose folder becomes the working directory), with
// -r (or --files) each folder among them standing for the files its walk takes. Folders
// that cannot be read are reported as file errors, and what the walks left
// out (binary files, files reached twice) in one line. False when there is
// nothing to do because the list could not be read or is empty.
bool GatherFiles(const Options& options, StderrReporter& reporter, std::vector<std::string>& files,
                 FileSystem& system = RealFileSystem());
