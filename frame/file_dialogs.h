#pragma once

#include <wx/filedlg.h>

// Asks for one or more existing text files to transform; read them with GetPaths.
class OpenFilesToProcessDialog : public wxFileDialog {
public:
    explicit OpenFilesToProcessDialog(wxWindow* parent);
};

// Asks for one existing file that lists the files to transform; read it with GetPath.
class OpenFileWithFileListDialog : public wxFileDialog {
public:
    explicit OpenFileWithFileListDialog(wxWindow* parent);
};
