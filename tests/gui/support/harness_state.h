#pragma once

// What the harness's files share among themselves; tests use gui_test.h.

#include <vector>

#include <wx/string.h>

namespace guitest::detail {

struct Paths {
    wxString root;       // the temp folder holding everything below
    wxString home;
    wxString work;
    wxString source;
    wxString lnw;
};

Paths& HarnessPaths();
void PrepareEnvironment();  // temp folders, HOME, XDG_CONFIG_HOME, working directory
void RemoveEnvironment();
void RemoveTempFiles();     // what TempFile() made

void InstallLogCapture();
void InstallDialogGuard();
void RemoveDialogGuard();
bool& RealModalAllowed();
std::vector<wxString>& ExtraSearchFolders();

}  // namespace guitest::detail
