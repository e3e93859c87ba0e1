#pragma once

#include <wx/filedlg.h>
#include <wx/string.h>

// Asks for one or more existing text files to transform; read them with GetPaths.
class OpenFilesToProcessDialog : public wxFileDialog {
public:
    // Opens in `folder` (the toolkit's default when it is empty).
    explicit OpenFilesToProcessDialog(wxWindow* parent, const wxString& folder = wxString());
};

// The folder holding a chosen file: where the next file dialog opens.
wxString FolderOfChosenFile(const wxString& path);

// Asks for one existing file that lists the files to transform; read it with GetPath.
class OpenFileWithFileListDialog : public wxFileDialog {
public:
    explicit OpenFileWithFileListDialog(wxWindow* parent, const wxString& folder = wxString());
};
