/*
 * Builds the sentences of the example window from plain numbers and flags, without touching any
 * window. PreviewStatusText picks the one message that matters most and leaves the counts to
 * ChangesText, which in turn hands over to ChangedOnlyText when just the changed lines are shown.
 * Counts pass through GroupedNumber so that they look alike everywhere.
 */
#include "processing/preview_wording.h"

wxString GroupedNumber(std::uint64_t number)
{
    const wxString digits = wxString::Format("%llu", static_cast<unsigned long long>(number));
    wxString grouped;
    for (std::size_t i = 0; i < digits.length(); ++i) {
        // The comma goes where a multiple of three digits remains: for 1234567 at i = 1 (6 left)
        // and i = 4 (3 left). The test of i keeps 123456 from starting with a comma.
        if (i > 0 && (digits.length() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

namespace {

wxString Lines(std::uint64_t number)
{
    return GroupedNumber(number) + (number == 1 ? " line" : " lines");
}

// The rows hold the changed lines found so far: the first field says so.
wxString ChangedOnlyText(const PreviewState& state)
{
    // Having counted all lines found so far isn't enough while more may still be found.
    const bool done = state.counted >= state.lines && state.linesKnown;
    if (done && state.changed == 0)
        return state.tooLong > 0 ? "No line changes; " + Lines(state.tooLong) + " too long to preview."
                                 : wxString("No line changes.");
    wxString text = done ? "Changed lines only: " + GroupedNumber(state.changed) + " of " + Lines(state.lines)
                         : "Changed lines found so far: " + GroupedNumber(state.changed) + ", in " +
                               GroupedNumber(state.counted) + " of " + Lines(state.lines) +
                               (state.linesKnown ? "..." : " found...");
    if (state.changedRowsCut)
        text += "; the first " + GroupedNumber(state.shownRows) + " shown";
    if (state.tooLong > 0)
        text += "; " + Lines(state.tooLong) + " too long to preview";
    return text;
}

wxString ChangesText(const PreviewState& state)
{
    if (state.transformed && state.changedOnly)
        return ChangedOnlyText(state);
    // Before any transformation there are no changes to report, so only a line count still growing
    // is worth a text.
    if (!state.transformed)
        return state.linesKnown ? wxString() : "Lines found so far: " + GroupedNumber(state.lines) + "...";
    wxString text;
    if (state.counted >= state.lines && state.linesKnown)
        text = "Changed: " + GroupedNumber(state.changed) + " of " + Lines(state.lines);
    else
        text = "Changed: " + GroupedNumber(state.changed) + " so far, in " + GroupedNumber(state.counted) + " of " +
               Lines(state.lines) + (state.linesKnown ? "..." : " found...");
    if (state.tooLong > 0)
        text += "; " + Lines(state.tooLong) + " too long to preview";
    return text;
}

}  // namespace

wxString ShownLinesText(const PreviewState& state)
{
    if (state.showsNoLines || state.rowLimit == 0 || state.lines <= state.rowLimit)
        return wxString();
    return "Lines " + GroupedNumber(state.firstShown + 1) + L"\u2013" +
           GroupedNumber(state.firstShown + state.shownRows) + " shown";
}

wxString PreviewStatusText(const PreviewState& state)
{
    // The order sets the priority: a pending command hides the counts, which would belong to the
    // command applied before.
    if (state.showsNoLines)
        return "No lines shown";
    if (state.commandPending)
        return "The command has changed: press Enter to apply it";
    return ChangesText(state);
}

wxString TooLongToPreviewText(std::uint64_t bytes)
{
    return "(" + GroupedNumber(bytes) + " bytes: too long to preview; processing rewrites it as any other line)";
}

wxString CellToolTipText(bool cut, std::size_t length, std::size_t shown, const wxString& controls)
{
    wxString tip;
    if (cut)
        tip = "This line has " + GroupedNumber(length) + " characters; the first " + GroupedNumber(shown) +
              " are shown.";
    // The line break is added only when the sentence about the length precedes it.
    if (!controls.empty())
        tip += wxString(tip.empty() ? "" : "\n") + "Control characters: " + controls + ".";
    return tip;
}
