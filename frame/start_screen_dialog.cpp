/*
 * Runs the modal choice of what to transform. The three choosing buttons each ask through a
 * further dialog and, once that is confirmed, pass the answer to the matching Choose method, which
 * records it in the public members and ends the dialog with wxID_OK. Cancelling the further dialog
 * leaves the start screen open, so another button can still be pressed.
 */
#include "frame/start_screen_dialog.h"

#include <wx/icon.h>
#include <wx/xrc/xmlres.h>

#include "frame/add_folder_dialog.h"
#include "frame/app_icon.xpm"
#include "frame/file_dialogs.h"

wxBEGIN_EVENT_TABLE(StartScreenDialog, wxDialog)
    EVT_BUTTON(XRCID("standard_file"), StartScreenDialog::OnStandardFile)
    EVT_BUTTON(XRCID("file_with_file_list"), StartScreenDialog::OnFileWithFileList)
    EVT_BUTTON(XRCID("folder"), StartScreenDialog::OnFolder)
    EVT_BUTTON(XRCID("exit"), StartScreenDialog::OnExitButton)
wxEND_EVENT_TABLE()

StartScreenDialog::StartScreenDialog(wxWindow* parent)
{
    m_loaded = wxXmlResource::Get()->LoadDialog(this, parent, "start_screen");
    if (m_loaded) {
        // Escape and closing the window frame then act as the exit button, so they too end with
        // wxID_CANCEL.
        SetEscapeId(XRCID("exit"));
        SetIcon(wxIcon(app_icon_xpm));
    }
}

int StartScreenDialog::ShowModal()
{
    // A dialog whose resource did not load looks to the caller like a cancelled one.
    if (!m_loaded)
        return wxID_CANCEL;
    return wxDialog::ShowModal();
}

void StartScreenDialog::ChooseStandardFiles(const wxArrayString& paths)
{
    m_folder_chosen = false;
    m_standard_files = true;
    m_files = paths;
    if (!paths.IsEmpty())
        m_folder = FolderOfChosenFile(paths[0]);
    EndModal(wxID_OK);
}

void StartScreenDialog::ChooseFileWithFileList(const wxString& path)
{
    m_folder_chosen = false;
    m_standard_files = false;
    m_file_list_path = path;
    m_folder = FolderOfChosenFile(path);
    EndModal(wxID_OK);
}

void StartScreenDialog::ChooseFolder(const wxString& path, const FolderWalkChoice& choice)
{
    m_folder_chosen = true;
    m_folder_path = path;
    m_walk = choice;
    m_folder = path;
    EndModal(wxID_OK);
}

void StartScreenDialog::OnFolder(wxCommandEvent&)
{
    // Copies are handed over, so a cancelled question leaves m_folder and m_walk as they were;
    // ChooseFolder stores them after a yes.
    wxString folder = m_folder;
    FolderWalkChoice choice = m_walk;
    if (AskForFolder(this, folder, choice))
        ChooseFolder(folder, choice);
}

void StartScreenDialog::OnStandardFile(wxCommandEvent&)
{
    OpenFilesToProcessDialog fileDialog(this, m_folder);
    if (fileDialog.ShowModal() != wxID_OK)
        return;
    wxArrayString paths;
    fileDialog.GetPaths(paths);
    ChooseStandardFiles(paths);
}

void StartScreenDialog::OnFileWithFileList(wxCommandEvent&)
{
    OpenFileWithFileListDialog fileDialog(this, m_folder);
    if (fileDialog.ShowModal() != wxID_OK)
        return;
    ChooseFileWithFileList(fileDialog.GetPath());
}

void StartScreenDialog::OnExitButton(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
