#pragma once

#include "processing/example_preview.h"

class wxTextCtrl;

// The detail below the example list: the selected row's line whole and
// wrapped, then what the command makes of it, the changed characters of each
// on a tinted background and every control character as its short name in
// an inverted cell. A line is shown up to kDetailBytes.
constexpr std::size_t kDetailBytes = std::size_t(256) << 10;
void ShowLineDetail(wxTextCtrl& box, const ExamplePreview::LineDetail& detail);

// A text in place of a line: why the command is refused for this file, in
// full where the row cuts it.
void ShowDetailNote(wxTextCtrl& box, const wxString& note);

// What the detail says while no row is selected.
void ShowNoLineDetail(wxTextCtrl& box);
extern const char* const kNoLineDetailText;
