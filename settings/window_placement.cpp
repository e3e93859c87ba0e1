/*
 * Fits a remembered window geometry to a list of display rectangles. The size is cut first,
 * because the position is then tested with the cut width. The fitting asks the toolkit for
 * nothing; CurrentDisplays supplies the rectangles.
 */
#include "settings/window_placement.h"

#include <algorithm>

#include <wx/display.h>

namespace {

// How much of the title bar must be on a display to grab and move it.
constexpr int TitleBarHeight = 24;
constexpr int GrabbableWidth = 64;

bool TitleBarVisible(const wxPoint& position, int width, const std::vector<wxRect>& displays)
{
    const int barWidth = width > 0 ? width : GrabbableWidth;
    const wxRect bar(position.x, position.y, barWidth, TitleBarHeight);
    for (const wxRect& display : displays) {
        const wxRect common = bar.Intersect(display);
        // One display must show enough by itself, as pieces on two are not added up. On a display
        // spanning x 0 to 1919, a bar 800 wide at x = 1856 shows 64 pixels and passes; at 1857 it
        // shows 63 and fails.
        if (!common.IsEmpty() && common.GetWidth() >= std::min(barWidth, GrabbableWidth) &&
            common.GetHeight() >= TitleBarHeight / 2)
            return true;
    }
    return false;
}

}  // namespace

WindowPlacement FitToDisplays(const WindowPlacement& stored, const std::vector<wxRect>& displays)
{
    WindowPlacement fitted = stored;
    if (displays.empty())
        return fitted;
    int widest = 0, tallest = 0;
    for (const wxRect& display : displays) {
        widest = std::max(widest, display.GetWidth());
        tallest = std::max(tallest, display.GetHeight());
    }
    if (fitted.size.x > widest)
        fitted.size.x = widest;
    if (fitted.size.y > tallest)
        fitted.size.y = tallest;
    const bool stored_position = fitted.position.x != -1 || fitted.position.y != -1;
    if (stored_position && !TitleBarVisible(fitted.position, fitted.size.x, displays))
        fitted.position = wxPoint(-1, -1);
    return fitted;
}

std::vector<wxRect> CurrentDisplays()
{
    std::vector<wxRect> displays;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        displays.push_back(wxDisplay(i).GetClientArea());
    return displays;
}
