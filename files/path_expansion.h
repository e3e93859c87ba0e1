#pragma once

#include <string>
#include <vector>

#include "files/folder_walk.h"

// The files that paths given by the user stand for, in order: a folder
// stands for the files that `walk` takes in it, anything else (a file, a
// name that names nothing) for itself. The files named themselves are noted
// with the walk first, so that no folder gives one of them again (it counts
// as a repeat). `walked`, when given, tells for each file whether a walk
// gave it. False when the walk was cancelled.
bool ExpandFolders(const std::vector<std::string>& paths, FolderWalk& walk, const FolderWalk::Problem& problem,
                   std::vector<std::string>& files, std::vector<bool>* walked = nullptr);

// Whether `path` names a folder (links followed).
bool IsFolder(const std::string& path);
