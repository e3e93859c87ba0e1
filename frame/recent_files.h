#pragma once

#include <memory>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxFileHistory;
class wxMenu;

// The files and file lists opened lately, newest first, listed in the File
// menu's Open recent and kept across sessions as one text (a path a line).
// Each one opened is also told to the desktop's list of recent files, where
// the toolkit underneath has one (GTK's recent manager).
class RecentFiles {
public:
    static constexpr std::size_t kLimit = 9;

    RecentFiles();
    ~RecentFiles();

    void Load(const wxString& stored);
    wxString Stored() const;
    // The menu shows the entries from now on; its items are wxID_FILE1 on.
    void ShowIn(wxMenu& menu);

    void Add(const wxString& path);
    void Remove(std::size_t index);
    std::size_t Count() const;
    wxString Path(std::size_t index) const;

private:
    std::unique_ptr<wxFileHistory> history;
};

// Tells the desktop that `path` was used; nothing where that cannot be told.
void AddToDesktopRecentFiles(const wxString& path);
