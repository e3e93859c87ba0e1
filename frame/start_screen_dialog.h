#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include "settings/folder_walk_choice.h"

// Asks how the files to transform are chosen: several text files one by one,
// a folder (and how it is walked), or one file with a file list. Ends with wxID_OK once a file dialog was
// confirmed, with wxID_CANCEL through the exit button or the window frame.
class StartScreenDialog : public wxDialog {
public:
    explicit StartScreenDialog(wxWindow* parent);

    // Without its resource the dialog has no window and is never shown.
    int ShowModal() override;

    // The confirmed halves of the two choices, also used to drive the dialog
    // with known paths: they fill the members and end the dialog with wxID_OK.
    void ChooseStandardFiles(const wxArrayString& paths);
    void ChooseFileWithFileList(const wxString& path);
    void ChooseFolder(const wxString& path, const FolderWalkChoice& choice);

    // Where its file dialogs open; after wxID_OK, the folder of the choice.
    wxString m_folder;
    // How a folder is walked: comes in as stored, goes out as chosen.
    FolderWalkChoice m_walk;
    // Read only after wxID_OK: m_folder_path when m_folder_chosen, else
    // m_files when m_standard_files, else m_file_list_path.
    bool m_folder_chosen = false;
    wxString m_folder_path;
    bool m_standard_files = true;
    wxString m_file_list_path;
    wxArrayString m_files;

private:
    void OnStandardFile(wxCommandEvent& event);
    void OnFileWithFileList(wxCommandEvent& event);
    void OnFolder(wxCommandEvent& event);
    void OnExitButton(wxCommandEvent& event);

    bool m_loaded = false;

    wxDECLARE_EVENT_TABLE();
};
