/*
 * Words the notice about backups that are still kept, grouping their paths by folder and naming
 * the folders in sorted order. One folder is written into the sentence itself, while several get a
 * line each with their counts.
 */
#include "processing/kept_backups_notice.h"

#include <map>

#include <wx/filename.h>

namespace {

// A folder list longer than this would push the box off the screen.
const std::size_t kFoldersNamed = 6;

wxString CountOfBackups(std::size_t count)
{
    return wxString::Format(count == 1 ? "%zu backup of this session is" : "%zu backups of this session are", count);
}

}  // namespace

wxString KeptBackupsNotice(const wxArrayString& backups)
{
    if (backups.IsEmpty())
        return wxString();
    std::map<wxString, std::size_t> folders;
    for (const wxString& backup : backups)
        ++folders[wxFileName(backup).GetPath()];
    wxString text = CountOfBackups(backups.size()) + " kept in ";
    if (folders.size() == 1) {
        text += folders.begin()->first + ".";
    } else {
        text += wxString::Format("%zu folders:", folders.size());
        std::size_t named = 0;
        for (const auto& [folder, count] : folders) {
            // The count is compared before it is raised, so exactly six folders are listed. With
            // eight, the seventh turn writes "...and 2 more folders." and leaves the loop; with
            // six, the loop ends without that line.
            if (named++ == kFoldersNamed) {
                const std::size_t more = folders.size() - kFoldersNamed;
                text += wxString::Format(more == 1 ? "\n...and %zu more folder." : "\n...and %zu more folders.", more);
                break;
            }
            text += wxString::Format("\n%s (%zu)", folder, count);
        }
    }
    return text + "\n\nEach backup is named after its file with .bak added; "
                  "lnw --restore FILE puts a file back from it.";
}
