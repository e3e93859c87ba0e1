#pragma once

#include <cstddef>

#include <wx/string.h>

class wxWindow;

// The question Start processing asks before it rewrites anything.
wxString RewriteQuestion(std::size_t files, bool keepBackups);

// Asks it with a "Don't ask again" box; true when the user goes ahead. A
// ticked box (with the answer yes) clears askAgain.
bool ConfirmRewrite(wxWindow* parent, std::size_t files, bool keepBackups, bool& askAgain);
