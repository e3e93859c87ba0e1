#include "frame/recent_files.h"

#include <dlfcn.h>

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/tokenzr.h>

namespace {

// A folder's line begins with a tab, as no path the window takes does:
// "\tfolder\tFLAGS\tINCLUDE\tEXCLUDE\tPATH", FLAGS four 0 or 1 for
// subfolders, hidden files, ignore files and binary files skipped.
const wxString kFolderMark = "\tfolder\t";

wxString Flag(bool on)
{
    return on ? "1" : "0";
}

wxString FolderLine(const RecentFiles::Entry& entry)
{
    const FolderWalkChoice& walk = entry.walk;
    // A tab parts patterns as a space does.
    wxString include = walk.include;
    wxString exclude = walk.exclude;
    include.Replace("\t", " ");
    exclude.Replace("\t", " ");
    return kFolderMark + Flag(walk.subfolders) + Flag(walk.hidden) + Flag(walk.ignoreFiles) + Flag(walk.skipBinary) +
           "\t" + include + "\t" + exclude + "\t" + entry.path;
}

bool ReadFolderLine(const wxString& line, RecentFiles::Entry& entry)
{
    wxString rest;
    if (!line.StartsWith(kFolderMark, &rest))
        return false;
    // FLAGS, INCLUDE, EXCLUDE, then the path, which may hold tabs itself.
    wxString fields[3];
    for (wxString& field : fields) {
        const std::size_t tab = rest.find('\t');
        if (tab == wxString::npos)
            return false;
        field = rest.substr(0, tab);
        rest = rest.substr(tab + 1);
    }
    const wxString& flags = fields[0];
    if (flags.size() != 4 || rest.empty())
        return false;
    entry.folder = true;
    entry.walk.subfolders = flags[0] == '1';
    entry.walk.hidden = flags[1] == '1';
    entry.walk.ignoreFiles = flags[2] == '1';
    entry.walk.skipBinary = flags[3] == '1';
    entry.walk.include = fields[1];
    entry.walk.exclude = fields[2];
    entry.path = rest;
    return true;
}

// "~/notes/a.txt"; a folder "~/notes/ (folder)". An & would mark a mnemonic.
wxString MenuLabel(std::size_t index, const RecentFiles::Entry& entry)
{
    wxString shown = entry.path;
    const wxString home = wxFileName::GetHomeDir();
    wxString below;
    if (!home.empty() && home != "/" && shown.StartsWith(home + "/", &below))
        shown = "~/" + below;
    shown.Replace("&", "&&");
    if (entry.folder)
        shown += "/ (folder)";
    return wxString::Format("&%zu %s", index + 1, shown);
}

}  // namespace

void RecentFiles::Load(const wxString& stored)
{
    entries.clear();
    for (const wxString& line : wxStringTokenize(stored, "\n", wxTOKEN_STRTOK)) {
        Entry entry;
        if (line.StartsWith("\t")) {
            if (!ReadFolderLine(line, entry))
                continue;
        } else {
            entry.path = line;
        }
        if (entries.size() < kLimit)
            entries.push_back(entry);
    }
    ShowEntries();
}

wxString RecentFiles::Stored() const
{
    wxString text;
    for (const Entry& entry : entries)
        text += (text.empty() ? "" : "\n") + (entry.folder ? FolderLine(entry) : entry.path);
    return text;
}

void RecentFiles::ShowIn(wxMenu& shownIn)
{
    menu = &shownIn;
    ShowEntries();
}

void RecentFiles::Add(const wxString& path)
{
    Entry entry;
    entry.path = path;
    Put(entry);
}

void RecentFiles::AddFolder(const wxString& path, const FolderWalkChoice& walk)
{
    Entry entry;
    entry.path = path;
    entry.folder = true;
    entry.walk = walk;
    Put(entry);
}

// The entry becomes the newest; an older one of the same name goes.
void RecentFiles::Put(const Entry& entry)
{
    if (entry.path.empty() || entry.path.find_first_of("\r\n") != wxString::npos)
        return;  // it could not be read back
    for (auto at = entries.begin(); at != entries.end(); ++at) {
        if (at->path == entry.path && at->folder == entry.folder) {
            entries.erase(at);
            break;
        }
    }
    entries.insert(entries.begin(), entry);
    if (entries.size() > kLimit)
        entries.resize(kLimit);
    ShowEntries();
    AddToDesktopRecentFiles(entry.path);
}

void RecentFiles::Remove(std::size_t index)
{
    if (index >= entries.size())
        return;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    ShowEntries();
}

void RecentFiles::ShowEntries()
{
    if (!menu)
        return;
    while (menu->GetMenuItemCount() > 0)
        menu->Destroy(menu->FindItemByPosition(0));
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        menu->Append(wxID_FILE1 + static_cast<int>(index), MenuLabel(index, entry),
                     entry.folder ? "Opens the files of " + entry.path + " again, walked as before"
                                  : "Opens " + entry.path + " again");
    }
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
