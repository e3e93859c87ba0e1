#include "frame/recent_files.h"

#include <dlfcn.h>

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/tokenzr.h>

RecentFiles::RecentFiles() : history(std::make_unique<wxFileHistory>(kLimit)) {}

RecentFiles::~RecentFiles() = default;

void RecentFiles::Load(const wxString& stored)
{
    wxArrayString paths = wxStringTokenize(stored, "\n", wxTOKEN_STRTOK);
    // Oldest first: each one added becomes the newest.
    for (std::size_t index = paths.size(); index-- > 0;)
        history->AddFileToHistory(paths[index]);
}

wxString RecentFiles::Stored() const
{
    wxString text;
    for (std::size_t index = 0; index < Count(); ++index)
        text += (index ? "\n" : "") + Path(index);
    return text;
}

void RecentFiles::ShowIn(wxMenu& menu)
{
    history->UseMenu(&menu);
    history->AddFilesToMenu(&menu);
}

void RecentFiles::Add(const wxString& path)
{
    if (path.find_first_of("\r\n") != wxString::npos)
        return;  // it could not be read back
    history->AddFileToHistory(path);
    AddToDesktopRecentFiles(path);
}

void RecentFiles::Remove(std::size_t index)
{
    history->RemoveFileFromHistory(index);
}

std::size_t RecentFiles::Count() const
{
    return history->GetCount();
}

wxString RecentFiles::Path(std::size_t index) const
{
    return history->GetHistoryFile(index);
}

// GTK is loaded already (it draws the window), but the program does not build
// against its headers: the two functions are looked up in the process.
void AddToDesktopRecentFiles(const wxString& path)
{
    using GetDefault = void* (*)();
    using AddItem = int (*)(void*, const char*);
    static const auto getDefault = reinterpret_cast<GetDefault>(dlsym(RTLD_DEFAULT, "gtk_recent_manager_get_default"));
    static const auto addItem = reinterpret_cast<AddItem>(dlsym(RTLD_DEFAULT, "gtk_recent_manager_add_item"));
    if (!getDefault || !addItem)
        return;
    void* manager = getDefault();
    if (manager)
        addItem(manager, wxFileName::FileNameToURL(wxFileName(path)).utf8_str());
}
