#pragma once

#include <string>
#include <vector>

#include "files/file_error.h"

enum class FileListStatus { Unreadable, Empty, Read };

// Reads a file with file list: makes the list's directory the working
// directory, then takes each non-empty line as a path exactly as written
// (relative paths made absolute against that directory, "." and ".."
// resolved) and appends every path naming an existing file to `paths`
// (cleared first). A list that cannot be read is reported as OpenFailed for
// `listPath`; a missing entry as SourceMissing with the line as written.
FileListStatus ReadFileListPaths(const std::string& listPath, std::vector<std::string>& paths,
                                 ProblemReporter& reporter);
