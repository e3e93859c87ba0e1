/*
 * Asks for a folder and then for the way to walk it. AskForFolder runs the folder chooser first
 * and passes its path to AddFolderDialog, which fills its controls from the given choice and reads
 * them back after OK. `m_loaded` guards the dialog: while it is false, control pointers may be
 * null and ShowModal answers as if the user had cancelled.
 */
#include "frame/add_folder_dialog.h"

#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

AddFolderDialog::AddFolderDialog(wxWindow* parent, const wxString& folder, const FolderWalkChoice& choice)
{
    m_loaded = wxXmlResource::Get()->LoadDialog(this, parent, "add_folder");
    if (!m_loaded)
        return;
    m_subfolders = XRCCTRL(*this, "subfolders", wxCheckBox);
    m_include_patterns = XRCCTRL(*this, "include_patterns", wxTextCtrl);
    m_exclude_patterns = XRCCTRL(*this, "exclude_patterns", wxTextCtrl);
    m_hidden_files = XRCCTRL(*this, "hidden_files", wxCheckBox);
    m_ignore_files = XRCCTRL(*this, "ignore_files", wxCheckBox);
    m_skip_binary_files = XRCCTRL(*this, "skip_binary_files", wxCheckBox);
    // SetChoice and Choice use these six without a check, so one missing control makes the dialog
    // count as not loaded; the folder label below is optional.
    m_loaded = m_subfolders && m_include_patterns && m_exclude_patterns && m_hidden_files && m_ignore_files &&
               m_skip_binary_files;
    if (wxStaticText* path = XRCCTRL(*this, "folder_path", wxStaticText))
        path->SetLabel(folder);
    if (!m_loaded)
        return;
    SetChoice(choice);
    m_include_patterns->SetFocus();
    // Wider is allowed, taller or shorter is not.
    const wxSize best = GetEffectiveMinSize();
    SetSizeHints(best.GetWidth(), best.GetHeight(), -1, best.GetHeight());
}

int AddFolderDialog::ShowModal()
{
    return m_loaded ? wxDialog::ShowModal() : wxID_CANCEL;
}

void AddFolderDialog::SetChoice(const FolderWalkChoice& choice)
{
    m_subfolders->SetValue(choice.subfolders);
    // ChangeValue, unlike SetValue on a text control, sends no text event.
    m_include_patterns->ChangeValue(choice.include);
    m_exclude_patterns->ChangeValue(choice.exclude);
    m_hidden_files->SetValue(choice.hidden);
    m_ignore_files->SetValue(choice.ignoreFiles);
    m_skip_binary_files->SetValue(choice.skipBinary);
}

FolderWalkChoice AddFolderDialog::Choice() const
{
    FolderWalkChoice choice;
    choice.subfolders = m_subfolders->GetValue();
    // Blanks at both ends go, so a field holding only blanks gives an empty pattern.
    choice.include = m_include_patterns->GetValue().Strip(wxString::both);
    choice.exclude = m_exclude_patterns->GetValue().Strip(wxString::both);
    choice.hidden = m_hidden_files->GetValue();
    choice.ignoreFiles = m_ignore_files->GetValue();
    choice.skipBinary = m_skip_binary_files->GetValue();
    return choice;
}

bool AskForFolder(wxWindow* parent, wxString& folder, FolderWalkChoice& choice)
{
    wxDirDialog chooser(parent, "Add folder", folder, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK)
        return false;
    AddFolderDialog dialog(parent, chooser.GetPath(), choice);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Written only after both dialogs were accepted, so a cancel in either leaves the caller's
    // values as they were.
    folder = chooser.GetPath();
    choice = dialog.Choice();
    return true;
}
