/*
 * Checks that the help controller has a book to show, and tells the user when it has none.
 */
#include "settings/manual_check.h"

#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>

#include "frame/resource_files.h"
#include "program_version.h"

bool ManualAvailable(wxHtmlHelpController& help, wxWindow* parent)
{
    // This looks at the books already loaded, so the manual must be added before the call.
    if (!help.GetHelpData()->GetBookRecArray().empty())
        return true;
    wxMessageBox(wxString("The manual could not be found. It is the file ") + program::HelpBook +
                     ", looked for in the working directory, beside the program and in "
                     "the installation's share/linewright folder.",
                 program::Name, wxOK | wxICON_EXCLAMATION, parent);
    return false;
}
