#pragma once

#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/file_system.h"

enum class FileListStatus { Unreadable, Empty, Read };

// What a file with file list names.
struct FileList {
    FileListStatus status = FileListStatus::Unreadable;
    // The list's directory, absolute: the caller makes it the working
    // directory, whether or not the list could be read.
    std::string folder;
    // The regular files (and folders, when asked) named, each by its absolute name with links, "."
    // and ".." resolved through the file system.
    std::vector<std::string> paths;
    // The lines, as written, that name no regular file (each reported).
    std::vector<std::string> missing;
};

// Reads a file with file list. Each non-empty line is a path exactly as
// written, relative ones taken from the list's directory, and is resolved as
// the system would open it (a ".." after a link leaves the link's target; a
// trailing "/" names a directory). A list that cannot be read, or is no
// regular file, is reported as OpenFailed for `listPath` (a FIFO or device is
// refused without being read); a line that names no regular file is reported
// as SourceMissing with the line as written. With `folders`, a line naming a
// folder is taken too, by its absolute name, for the caller to walk.
FileList ReadListFile(const std::string& listPath, ProblemReporter& reporter,
                      FileSystem& system = RealFileSystem(), bool folders = false);
