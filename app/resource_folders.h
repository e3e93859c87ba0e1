#pragma once

#include <vector>

#include <wx/string.h>

// Where the program looks for its data/ folder and its help book, in order:
// the working directory, the executable's folder (a build tree), then the
// data folder of the installation the executable belongs to.
std::vector<wxString> ResourceFolders(const wxString& workingDirectory,
                                      const wxString& executablePath,
                                      const wxString& installPrefix);

// The same, for this process: its working directory and executable, and the
// installation prefix wxStandardPaths derives from the executable (or the one
// the program was built for, when it runs from outside a bin/ folder).
std::vector<wxString> ResourceFoldersOfThisProcess();

// The first folder holding the file at relativePath; empty when none does.
wxString FirstFolderHolding(const std::vector<wxString>& folders, const wxString& relativePath);
