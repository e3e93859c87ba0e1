#pragma once

#include <string>

// The process's working directory; empty if it cannot be told.
std::string CurrentDirectory();

// The directory part of a path ("/" for a file at the root, "" for a bare name).
std::string DirectoryPart(const std::string& path);

// `path` made absolute against the absolute directory `base`, with empty and
// "." components dropped and each ".." taking back the component before it,
// all by text alone (symbolic links are not consulted; ".." at the root
// stays at the root).
std::string AbsolutePath(const std::string& path, const std::string& base);

// True when `path` names a regular file, following symbolic links.
bool RegularFileExists(const std::string& path);
