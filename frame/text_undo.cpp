/*
 * Keeps the current value between two stacks: undoing or redoing pushes it onto one and takes its
 * replacement from the back of the other.
 */
#include "frame/text_undo.h"

void TextUndo::Changed(const wxString& value)
{
    if (started && value == current)
        return;
    if (started) {
        undo.push_back(current);
        if (undo.size() > kSteps)
            undo.erase(undo.begin());
    }
    // The undone values do not follow from the new one.
    redo.clear();
    current = value;
    started = true;
}

bool TextUndo::Undo(wxString& value)
{
    if (undo.empty())
        return false;
    redo.push_back(current);
    current = undo.back();
    undo.pop_back();
    value = current;
    return true;
}

bool TextUndo::Redo(wxString& value)
{
    if (redo.empty())
        return false;
    undo.push_back(current);
    current = redo.back();
    redo.pop_back();
    value = current;
    return true;
}
