#pragma once

#include <vector>

#include <wx/gdicmn.h>

// A stored window geometry made safe for the displays there are now. A
// coordinate or extent of -1 means "not stored" and stays -1.
//  - The position is kept only when at least a piece of the title bar
//    (the window's top strip) lies on one of the displays, wherever they
//    are in the virtual screen; otherwise it is forgotten (-1, -1) and the
//    window manager places the window.
//  - A stored width or height larger than the largest display is cut to it,
//    so a damaged value (2147483647) cannot open an unusable window.
struct WindowPlacement {
    wxPoint position;
    wxSize size;
};

WindowPlacement FitToDisplays(const WindowPlacement& stored, const std::vector<wxRect>& displays);

// The client areas of the displays connected now.
std::vector<wxRect> CurrentDisplays();
