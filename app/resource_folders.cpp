/*
 * Builds the ordered list of folders to search for data files and the help book, and picks the
 * first one that holds a given file. ResourceFolders only works on the paths it is given,
 * ResourceFoldersOfThisProcess supplies those of the running program, and FirstFolderHolding looks
 * on the disk. Order matters, because an earlier folder hides a later one.
 */
#include "app/resource_folders.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "app/program_constants.h"

#ifndef LNW_INSTALL_PREFIX
#define LNW_INSTALL_PREFIX "/usr/local"
#endif

std::vector<wxString> ResourceFolders(const wxString& workingDirectory,
                                      const wxString& executablePath,
                                      const wxString& installPrefix)
{
    std::vector<wxString> folders;
    // Keeps the first of several equal folders, so a program started from its own folder lists it
    // once.
    auto add = [&folders](const wxString& folder) {
        if (folder.empty())
            return;
        // Drops a trailing separator, so "/opt/x/" and "/opt/x" compare equal.
        const wxString normal = wxFileName::DirName(folder).GetPath();
        for (const wxString& known : folders)
            if (known == normal)
                return;
        folders.push_back(normal);
    };
    add(workingDirectory);
    if (!executablePath.empty())
        add(wxFileName(executablePath).GetPath());
    // A prefix of "/usr/local" gives "/usr/local/share/linewright".
    if (!installPrefix.empty())
        add(installPrefix + "/share/" + program::DataFolderName);
    return folders;
}

std::vector<wxString> ResourceFoldersOfThisProcess()
{
    wxStandardPaths& paths = wxStandardPaths::Get();
    const wxString executable = paths.GetExecutablePath();
    // wxStandardPaths takes the prefix from an executable in <prefix>/bin;
    // elsewhere (a build tree) the configured prefix is the one to look in.
    if (wxFileName(executable).GetDirs().empty() ||
        wxFileName(executable).GetDirs().Last() != "bin")
        paths.SetInstallPrefix(LNW_INSTALL_PREFIX);
    return ResourceFolders(wxGetCwd(), executable, paths.GetInstallPrefix());
}

wxString FirstFolderHolding(const std::vector<wxString>& folders, const wxString& relativePath)
{
    for (const wxString& folder : folders)
        if (wxFileName::FileExists(folder + wxFILE_SEP_PATH + relativePath))
            return folder;
    return wxString();
}
