/*
 * Builds the window title from one path and the tab labels from a whole set of paths, adding
 * folder text to a label where file names coincide.
 */
#include "processing/file_names_shown.h"

#include <map>

#include <wx/filename.h>

#include "program_version.h"

wxString WindowTitle(const wxString& path)
{
    if (path.empty())
        return program::Name;
    const wxFileName name(path);
    return name.GetFullName() + " - " + name.GetPath() + " - " + program::Name;
}

namespace {

std::map<wxString, int> Occurrences(const wxArrayString& labels)
{
    std::map<wxString, int> occurrences;
    for (const wxString& label : labels)
        ++occurrences[label];
    return occurrences;
}

}  // namespace

wxArrayString TabLabels(const wxArrayString& paths)
{
    wxArrayString names;
    for (const wxString& path : paths)
        names.Add(wxFileName(path).GetFullName());
    const std::map<wxString, int> sameName = Occurrences(names);

    wxArrayString labels;
    for (size_t i = 0; i < paths.size(); ++i) {
        const wxFileName name(paths[i]);
        const wxArrayString folders = name.GetDirs();
        const bool shared = sameName.at(names[i]) > 1 && !folders.empty();
        labels.Add(shared ? names[i] + " (" + folders.Last() + ")" : names[i]);
    }
    const std::map<wxString, int> sameLabel = Occurrences(labels);
    for (size_t i = 0; i < paths.size(); ++i) {
        // For /a/x/n.txt, /b/x/n.txt and /a/y/n.txt the first pass gives "n.txt (x)" twice and
        // "n.txt (y)"; this one turns the equal two into "n.txt (/a/x)" and "n.txt (/b/x)". Labels
        // that are still the bare name are passed over.
        if (sameLabel.at(labels[i]) > 1 && labels[i] != names[i])
            labels[i] = names[i] + " (" + wxFileName(paths[i]).GetPath() + ")";
    }
    return labels;
}
