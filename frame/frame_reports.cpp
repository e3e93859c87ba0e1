#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>

#include "frame/my_frame.h"
#include "settings/manual_check.h"
#include "frame/resource_files.h"
#include "language/command.h"
#include "program_version.h"
#include "settings/my_file_config.h"

namespace {

void ShowError(wxWindow* parent, const wxString& text)
{
    wxMessageBox(text, "Error", wxOK | wxICON_ERROR, parent);
}

}  // namespace

void MyFrame::OnExitCommand(wxCommandEvent&)
{
    Close(true);
}

// Without a book the viewer would open empty; say where the manual was looked for.
void MyFrame::ShowManual()
{
    if (!helpController)
        return;
    if (ManualAvailable(*helpController, this))
        helpController->DisplayContents();
}

void MyFrame::OnHelp(wxCommandEvent&)
{
    ShowManual();
}

void MyFrame::OnHelpRequest(wxHelpEvent&)
{
    ShowManual();
}

void MyFrame::OnAbout(wxCommandEvent&)
{
    const wxString text = wxString("Program summary:\n\nProgram name: ") + program::Name +
                          "\nProgram version: " + program::Version;
    wxMessageBox(text, wxString("About ") + program::Name, wxOK | wxICON_INFORMATION, this);
}

void MyFrame::ReportMemoryError()
{
    ShowError(this, "Memory allocation error. Memory is probably full.\n"
                    "Application will be terminated.");
    Close(true);
}

void MyFrame::ReportInternalError()
{
    ShowError(this, "Serious internal error. Application will be terminated.");
    Close(true);
}

void MyFrame::ApplyCommandPreferences()
{
    if (!command)
        return;
    command->SetKeepLineIfNoMatch(config->KeepLines);
    command->SetCharacters(config->CharacterMode == 1 ? Characters::Bytes : Characters::Utf8WhereValid);
}
