#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>

#include "app/program_constants.h"
#include "frame/my_frame.h"
#include "language/command.h"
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

void MyFrame::OnHelp(wxCommandEvent&)
{
    if (helpController)
        helpController->DisplayContents();
}

void MyFrame::OnHelpRequest(wxHelpEvent&)
{
    if (helpController)
        helpController->DisplayContents();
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

void MyFrame::ApplyKeepLines()
{
    if (command)
        command->SetKeepLineIfNoMatch(config->KeepLines);
}
