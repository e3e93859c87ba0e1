#pragma once

#include <string>

// The process's working directory; empty if it cannot be told.
std::string CurrentDirectory();

// The directory part of a path ("/" for a file at the root, "" for a bare name).
std::string DirectoryPart(const std::string& path);

// The last component of a path: what follows its last "/".
std::string NamePart(const std::string& path);

// `path` as an absolute name the way the system resolves it (links, "." and
// ".." resolved through the file system); where it names nothing, `path`
// put after the working directory as written.
std::string ResolvedPath(const std::string& path);
