#pragma once

#include <wx/window.h>

// Shows `tip` on `window`, or no tip when it is empty. A tip that is shown
// already is left as it is, so that it stays put while the pointer moves.
inline void ShowToolTip(wxWindow& window, const wxString& tip)
{
    if (tip == window.GetToolTipText())
        return;
    if (tip.empty())
        window.UnsetToolTip();
    else
        window.SetToolTip(tip);
}
