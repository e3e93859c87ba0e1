#include "frame/file_dialogs.h"

#include <wx/filename.h>

namespace {

// "*" and not "*.*": README, Makefile or hosts have no dot in their names.
const char* const FileFilters = "All files (*)|*|Text files (*.txt)|*.txt";

// Only existing files; the working directory stays where it is because the
// program finds its resources and manual there.
constexpr long OpenExistingStyle = wxFD_OPEN | wxFD_FILE_MUST_EXIST;

}  // namespace

OpenFilesToProcessDialog::OpenFilesToProcessDialog(wxWindow* parent, const wxString& folder)
    : wxFileDialog(parent, "Open text file(s)", folder, wxEmptyString, FileFilters,
                   OpenExistingStyle | wxFD_MULTIPLE)
{
}

OpenFileWithFileListDialog::OpenFileWithFileListDialog(wxWindow* parent, const wxString& folder)
    : wxFileDialog(parent, "Open file with file list", folder, wxEmptyString, FileFilters,
                   OpenExistingStyle)
{
}

wxString FolderOfChosenFile(const wxString& path)
{
    return wxFileName(path).GetPath();
}
