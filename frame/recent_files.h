#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "settings/folder_walk_choice.h"

class wxMenu;

// The files, file lists and folders opened lately, newest first, listed in
// the File menu's Open recent and kept across sessions as one text (an entry
// a line). A folder keeps the choices it was walked with, to be walked with
// them again. Each one opened is also told to the desktop's list of recent
// files, where the toolkit underneath has one (GTK's recent manager).
class RecentFiles {
public:
    static constexpr std::size_t kLimit = 9;

    struct Entry {
        wxString path;
        bool folder = false;
        FolderWalkChoice walk;  // of a folder
    };

    void Load(const wxString& stored);
    wxString Stored() const;
    // The menu shows the entries from now on; its items are wxID_FILE1 on.
    void ShowIn(wxMenu& menu);

    void Add(const wxString& path);
    void AddFolder(const wxString& path, const FolderWalkChoice& walk);
    void Remove(std::size_t index);
    std::size_t Count() const { return entries.size(); }
    wxString Path(std::size_t index) const { return entries[index].path; }
    const Entry& At(std::size_t index) const { return entries[index]; }

private:
    void Put(const Entry& entry);
    void ShowEntries();

    std::vector<Entry> entries;
    wxMenu* menu = nullptr;
};

// Tells the desktop that `path` was used; nothing where that cannot be told.
void AddToDesktopRecentFiles(const wxString& path);
