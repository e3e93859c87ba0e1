#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

// The commands used before, newest first, each once, at most kLimit of them;
// kept across sessions as one text. Up and Down in the command line walk it:
// the walk starts from what is typed and comes back to it.
class CommandHistory {
public:
    static constexpr std::size_t kLimit = 30;

    // From the stored text: one command a line, newest first.
    void Load(const wxString& stored);
    wxString Stored() const;

    // `command` becomes the newest; an earlier copy of it goes. An empty
    // command is not kept. Ends any walk.
    void Add(const wxString& command);
    const std::vector<wxString>& Entries() const { return entries; }

    // One step back (Up): false when there is no older command. `typed` is
    // what the command line holds, kept for the way back at the first step.
    bool Older(const wxString& typed, wxString& shown);
    // One step forward (Down): the next newer command, or at the end of the
    // walk what was typed; false when no walk is under way.
    bool Newer(wxString& shown);
    // The user typed: the next Up starts from the newest again.
    void EndWalk() { walk = -1; }

private:
    std::vector<wxString> entries;
    long walk = -1;  // the entry shown, or -1 when none is
    wxString typed;
};
