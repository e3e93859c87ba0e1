#pragma once

#include <vector>

#include <wx/string.h>

// Undo and redo of a one-line text field, a step for each change of its
// value (the toolkit's one-line field keeps no history of its own).
class TextUndo {
public:
    // The field's value now, at the start or after a change the user made.
    void Changed(const wxString& value);
    // The value to put back, false when there is none; the field then holds
    // it (Changed is not to be told of it).
    bool Undo(wxString& value);
    bool Redo(wxString& value);

private:
    static constexpr std::size_t kSteps = 200;
    std::vector<wxString> undo;
    std::vector<wxString> redo;
    wxString current;
    bool started = false;
};
