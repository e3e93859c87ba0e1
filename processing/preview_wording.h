#pragma once

#include <cstddef>

#include <wx/string.h>

// The sentences the example window says about itself.

// 1234567 as "1,234,567".
wxString GroupedNumber(std::size_t number);

// The status bar: how many rows the command changes, or why it says nothing
// about them.
struct PreviewState {
    bool showsNoLines = false;
    bool commandPending = false;
    bool transformed = false;
    std::size_t rows = 0;
    std::size_t counted = 0;
    std::size_t changed = 0;
};
wxString PreviewStatusText(const PreviewState& state);

// The tooltip of a cell: the length of a line cut short and the names of the
// control characters shown as pictures; empty when there is neither.
wxString CellToolTipText(bool cut, std::size_t length, std::size_t shown, const wxString& controls);
