#pragma once

#include <cstddef>
#include <string_view>

#include <wx/string.h>

// How a line appears in a row of the example window: every character
// visible, tabs as wide as they are in an editor, and no longer than a row
// can be painted quickly.
struct RowText {
    wxString shown;
    // Characters of the whole line.
    std::size_t length = 0;
    // Only the first kRowCharacters characters are shown, followed by "…".
    bool cut = false;
    // The control characters shown as marks, each named once in the order
    // they come ("NUL, ESC").
    wxString controls;
};

// The list measures a row's text at every paint to fit it into its column:
// a 200 KB line took seconds, 4000 characters 96 ms, 1000 characters 23 ms
// (bench/gui-long-line.sh). A column never shows more than a few hundred.
constexpr std::size_t kRowCharacters = 1000;
constexpr std::size_t kTabWidth = 8;

// C0 controls, DEL and the C1 controls.
bool IsControlCharacter(wxUint32 value);
// Its short name: "NUL", "ESC", "DEL", or "U+0085" for a C1 control.
wxString ControlCharacterName(wxUint32 value);

// How a row shows a control character: its short name between single
// guillemets, "‹ESC›" (the U+2400 pictures are tiny and alike in most fonts).
wxString ControlMark(wxUint32 value);

// Control characters become their marks, and each tab the spaces up to the
// next multiple of kTabWidth columns.
RowText ShownText(const wxString& text);

// A line's bytes as DisplayText shows them, made into a row. A line too long
// to be shown whole has only its beginning converted.
RowText ShownLine(std::string_view bytes);
// The same for a line of a file shown in Latin-1: one character per byte.
RowText ShownLatin1Line(std::string_view bytes);
