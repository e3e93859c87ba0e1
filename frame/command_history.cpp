/*
 * Keeps a newest-first list of commands and a position in it for stepping back and forth. Add and
 * Load change the list and reset `walk`, so the index never outlives the entries it was taken
 * from.
 */
#include "frame/command_history.h"

#include <algorithm>

#include <wx/tokenzr.h>

void CommandHistory::Load(const wxString& stored)
{
    entries.clear();
    walk = -1;
    wxStringTokenizer lines(stored, "\n", wxTOKEN_STRTOK);
    std::vector<wxString> read;
    while (lines.HasMoreTokens())
        read.push_back(lines.GetNextToken());
    // Oldest first, so that a repeat keeps its newest place.
    for (auto it = read.rbegin(); it != read.rend(); ++it)
        Add(*it);
}

wxString CommandHistory::Stored() const
{
    wxString text;
    for (const wxString& entry : entries) {
        if (!text.empty())
            text += "\n";
        text += entry;
    }
    return text;
}

void CommandHistory::Add(const wxString& command)
{
    walk = -1;
    // A line end would split the command when it is read back.
    if (command.empty() || command.find_first_of("\r\n") != wxString::npos)
        return;
    // With the older copy gone first, a repeat at the limit pushes no other command out.
    entries.erase(std::remove(entries.begin(), entries.end(), command), entries.end());
    entries.insert(entries.begin(), command);
    if (entries.size() > kLimit)
        entries.resize(kLimit);
}

bool CommandHistory::Older(const wxString& typedNow, wxString& shown)
{
    long next = walk + 1;
    // With "c" typed and c, b, a stored, the first step goes straight to b, as showing c would
    // change nothing.
    if (walk == -1 && !entries.empty() && entries[0] == typedNow)
        next = 1;  // what is typed is the newest command already
    if (next >= static_cast<long>(entries.size()))
        return false;
    if (walk == -1)
        typed = typedNow;
    walk = next;
    shown = entries[static_cast<std::size_t>(walk)];
    return true;
}

bool CommandHistory::Newer(wxString& shown)
{
    if (walk == -1)
        return false;
    --walk;
    // The same case on the way back: entry 0 equals the typed text, so the walk ends here instead
    // of needing one more step.
    if (walk == 0 && entries[0] == typed)
        walk = -1;
    shown = walk == -1 ? typed : entries[static_cast<std::size_t>(walk)];
    return true;
}
