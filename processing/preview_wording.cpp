#include "processing/preview_wording.h"

wxString GroupedNumber(std::size_t number)
{
    const wxString digits = wxString::Format("%zu", number);
    wxString grouped;
    for (std::size_t i = 0; i < digits.length(); ++i) {
        if (i > 0 && (digits.length() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

namespace {

wxString Lines(std::size_t number)
{
    return GroupedNumber(number) + (number == 1 ? " line" : " lines");
}

}  // namespace

wxString PreviewStatusText(const PreviewState& state)
{
    if (state.showsNoLines)
        return "No lines shown";
    if (state.commandPending)
        return "The command has changed: press Enter to apply it";
    if (!state.transformed)
        return wxString();
    if (state.counted >= state.rows)
        return "Changed: " + GroupedNumber(state.changed) + " of " + Lines(state.rows);
    return "Changed so far: " + GroupedNumber(state.changed) + " of the first " + Lines(state.counted) +
           " of " + GroupedNumber(state.rows) + "...";
}

wxString CellToolTipText(bool cut, std::size_t length, std::size_t shown, const wxString& controls)
{
    wxString tip;
    if (cut)
        tip = "This line has " + GroupedNumber(length) + " characters; the first " + GroupedNumber(shown) +
              " are shown.";
    if (!controls.empty())
        tip += wxString(tip.empty() ? "" : "\n") + "Control characters: " + controls + ".";
    return tip;
}
