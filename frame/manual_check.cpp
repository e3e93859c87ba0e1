/*
 * Checks that the help controller has a book before the manual is shown, and sets up a newly
 * opened viewer by centring it and binding its closing keys. A viewer that was already open is
 * left where the user put it.
 */
#include "frame/manual_check.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/msgdlg.h>

#include "frame/resource_files.h"
#include "program_version.h"

bool ManualAvailable(wxHtmlHelpController& help, wxWindow* parent)
{
    if (!help.GetHelpData()->GetBookRecArray().empty())
        return true;
    wxMessageBox(wxString("The manual could not be found. It is the file ") + program::HelpBook +
                     ", looked for in the working directory, beside the program and in "
                     "the installation's share/linewright folder.",
                 program::Name, wxOK | wxICON_EXCLAMATION, parent);
    return false;
}

namespace {

void CentreOn(wxWindow& window, const wxWindow& over)
{
    const wxRect around = over.GetScreenRect();
    wxRect placed(window.GetSize());
    placed = placed.CentreIn(around);
    const int display = wxDisplay::GetFromWindow(&over);
    // A window on no display counts as being on the first one.
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // On a screen from 0 to 1919, a window 800 wide placed at 1500 moves back to 1120. The outer
    // max comes last, so a window wider than the screen keeps its left edge visible.
    placed.x = std::max(screen.x, std::min(placed.x, screen.GetRight() - placed.width + 1));
    placed.y = std::max(screen.y, std::min(placed.y, screen.GetBottom() - placed.height + 1));
    window.Move(placed.GetPosition());
}

void CloseOnEscapeOrCtrlW(wxKeyEvent& event)
{
    const bool escape = event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers();
    const bool ctrlW = event.GetKeyCode() == 'W' && event.GetModifiers() == wxMOD_CONTROL;
    // The key may come from a child control that has the focus, so the close goes to its top-level
    // window.
    wxWindow* viewer = wxDynamicCast(event.GetEventObject(), wxWindow);
    if ((escape || ctrlW) && viewer) {
        wxGetTopLevelParent(viewer)->Close();
        return;
    }
    event.Skip();
}

}  // namespace

void ShowManualContents(wxHtmlHelpController& help, wxWindow* over)
{
    // Has to be read before DisplayContents creates the frame; otherwise each call would centre
    // the viewer and bind the handler again.
    const bool opening = help.GetFrame() == nullptr;
    help.DisplayContents();
    wxHtmlHelpFrame* viewer = help.GetFrame();
    if (!opening || !viewer)
        return;
    if (over)
        CentreOn(*viewer, *over);
    viewer->Bind(wxEVT_CHAR_HOOK, CloseOnEscapeOrCtrlW);
}
