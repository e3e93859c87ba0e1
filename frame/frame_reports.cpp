/*
 * Holds the window's way out, its manual and About box, its two fatal messages, and the step that
 * hands preferences to the command. The Help menu item and the toolkit's help request both end in
 * ShowManual, which opens the viewer only once ManualAvailable has found a book. Each fatal report
 * shows its box first and closes the window after it.
 */
#include <wx/aboutdlg.h>
#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>

#include "frame/my_frame.h"
#include "frame/manual_check.h"
#include "frame/resource_files.h"
#include "language/command.h"
#include "program_version.h"
#include "settings/my_file_config.h"

#include "frame/app_icon.xpm"

namespace {

const char* const kMitLicence =
    "MIT License\n\n"
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this software "
    "and associated documentation files (the \"Software\"), to deal in the Software without restriction, "
    "including without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, "
    "and/or sell copies of the Software, and to permit persons to whom the Software is furnished to do so, "
    "subject to the following conditions:\n\n"
    "The above copyright notice and this permission notice shall be included in all copies or substantial "
    "portions of the Software.\n\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
    "LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN "
    "NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, "
    "WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE "
    "SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.";

void ShowError(wxWindow* parent, const wxString& text)
{
    wxMessageBox(text, "Error", wxOK | wxICON_ERROR, parent);
}

}  // namespace

void MyFrame::OnExitCommand(wxCommandEvent&)
{
    // The forced close event cannot be vetoed, but it still goes through OnClose like any other
    // close.
    Close(true);
}

// Without a book the viewer would open empty; say where the manual was looked for.
void MyFrame::ShowManual()
{
    if (!helpController)
        return;
    if (ManualAvailable(*helpController, this))
        ShowManualContents(*helpController, this);
}

void MyFrame::ShowManualSection(wxWindow* over, const wxString& section)
{
    // Here `over` serves only as the parent of the message about a missing manual; the controller
    // places the viewer itself.
    if (helpController && ManualAvailable(*helpController, over))
        helpController->DisplaySection(section);
}

void MyFrame::OnHelp(wxCommandEvent&)
{
    ShowManual();
}

void MyFrame::OnHelpRequest(wxHelpEvent&)
{
    ShowManual();
}

wxAboutDialogInfo AboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName(program::Name);
    info.SetVersion(program::Version);
    info.SetDescription("Rewrites text files line by line with one command,\n"
                        "with a live preview and a backup of every file.");
    // Where the platform's own About box cannot show a licence, website or icon, setting them
    // makes wxAboutBox use its generic dialog.
    info.SetLicence(kMitLicence);
    info.SetWebSite(program::Website);
    info.SetIcon(wxIcon(app_icon_xpm));
    return info;
}

void MyFrame::OnAbout(wxCommandEvent&)
{
    wxAboutBox(AboutInfo(), this);
}

// The constructor calls this too when memory runs out, after dropping the command, so nothing here
// may count on the command or the controls being there.
void MyFrame::ReportMemoryError()
{
    ShowError(this, "Memory allocation error. Memory is probably full.\n"
                    "Application will be terminated.");
    // The message box blocks until it is dismissed, so the user has read the reason before the
    // window goes.
    Close(true);
}

void MyFrame::ReportInternalError()
{
    ShowError(this, "Serious internal error. Application will be terminated.");
    Close(true);
}

void MyFrame::ApplyCommandPreferences()
{
    // There is no command until the constructor makes one, nor after it ran out of memory.
    if (!command)
        return;
    command->SetKeepLineIfNoMatch(config->KeepLines);
    // Only the value 1 selects bytes; any other stored number, such as 0 or 7, gives UTF-8 where
    // valid.
    command->SetCharacters(config->CharacterMode == 1 ? Characters::Bytes : Characters::Utf8WhereValid);
}
