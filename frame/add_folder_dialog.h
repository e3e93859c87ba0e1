#pragma once

#include <wx/dialog.h>

#include "settings/folder_walk_choice.h"

class wxCheckBox;
class wxTextCtrl;

// Asks how a chosen folder is walked: subfolders or not, the files to take
// and to leave out, hidden files, ignore files and binary files. The choice
// comes in and goes out as a record; the dialog never touches the store.
class AddFolderDialog : public wxDialog {
public:
    AddFolderDialog(wxWindow* parent, const wxString& folder, const FolderWalkChoice& choice);

    // Without its resource the dialog has no window and is never shown.
    int ShowModal() override;
    bool IsLoaded() const { return m_loaded; }

    void SetChoice(const FolderWalkChoice& choice);
    FolderWalkChoice Choice() const;

private:
    bool m_loaded = false;
    wxCheckBox* m_subfolders = nullptr;
    wxTextCtrl* m_include_patterns = nullptr;
    wxTextCtrl* m_exclude_patterns = nullptr;
    wxCheckBox* m_hidden_files = nullptr;
    wxCheckBox* m_ignore_files = nullptr;
    wxCheckBox* m_skip_binary_files = nullptr;
};

// The asking half of Add folder: a folder chooser opening in `folder`, then
// the dialog above. False when either is cancelled; else `folder` is the
// chosen one and `choice` how to walk it.
bool AskForFolder(wxWindow* parent, wxString& folder, FolderWalkChoice& choice);
