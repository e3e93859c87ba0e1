#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

// The sentences the example window says about itself.

// 1234567 as "1,234,567".
wxString GroupedNumber(std::uint64_t number);

// The status bar: how many rows the command changes, or why it says nothing
// about them.
struct PreviewState {
    bool showsNoLines = false;
    bool commandPending = false;
    bool transformed = false;
    std::uint64_t lines = 0;  // found so far
    std::uint64_t counted = 0;
    std::uint64_t changed = 0;
    std::uint64_t tooLong = 0;
    bool linesKnown = true;  // `lines` is all of them
    // The lines the list's rows show, when it holds at most `rowLimit` rows
    // (0: no limit) and there are more lines.
    std::uint64_t firstShown = 0;
    std::uint64_t shownRows = 0;
    std::uint64_t rowLimit = 0;
    // The rows show only the lines the command changes; with changedRowsCut,
    // the first `shownRows` of them.
    bool changedOnly = false;
    bool changedRowsCut = false;
};
wxString PreviewStatusText(const PreviewState& state);
// The second field of the status bar: which lines the rows show, when the
// list cannot hold them all; empty otherwise.
wxString ShownLinesText(const PreviewState& state);

// The new content of a line longer than the preview rewrites.
wxString TooLongToPreviewText(std::uint64_t bytes);

// The tooltip of a cell: the length of a line cut short and the names of the
// control characters shown as marks; empty when there is neither.
wxString CellToolTipText(bool cut, std::size_t length, std::size_t shown, const wxString& controls);
