#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "files/folder_walk.h"

// How Add folder walks a folder, as the user chose it last: the values of
// its dialog, kept in the configuration.
struct FolderWalkChoice {
    bool subfolders = true;
    wxString include;  // patterns apart by spaces: "*.txt *.md"; empty takes every file
    wxString exclude;  // files and folders left out, in the same form
    bool hidden = false;
    bool ignoreFiles = true;
    bool skipBinary = true;
};

// The rules of a walk with these choices (lnw -r takes the same rules).
WalkRules WalkRulesOf(const FolderWalkChoice& choice);

// The patterns of a typed list: apart by spaces or tabs, "\ " keeping a
// space inside one.
std::vector<std::string> SplitPatterns(const wxString& text);
