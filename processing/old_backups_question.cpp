/*
 * Words and shows the question asked when files of a run have backups already, and turns the
 * button pressed into an answer.
 */
#include "processing/old_backups_question.h"

#include <wx/msgdlg.h>

#include "program_version.h"

namespace {

// A cap on the names listed, so that a long list can't outgrow the message box.
const std::size_t kNamedFiles = 10;

wxString Files(std::size_t count)
{
    return count == 1 ? wxString("1 file") : wxString::Format("%zu files", count);
}

}  // namespace

wxString OldBackupsQuestion(const wxArrayString& files, std::size_t total)
{
    const std::size_t count = files.size();
    // With 1 of 1 this starts "The file has", with 3 of 3 "All 3 files have", with 1 of 5 "1 of
    // the 5 files has".
    wxString text = (count == total ? (count == 1 ? wxString("The file has") : wxString("All ") + Files(count) + " have")
                                    : wxString::Format(count == 1 ? "%zu of the %zu files has" : "%zu of the %zu files have",
                                                       count, total)) +
                    " a backup already (the name with .bak appended), most likely kept by an earlier run. "
                    "A run moves each file aside to that name, so these files can't be processed as they are:\n";
    for (std::size_t i = 0; i < count && i < kNamedFiles; ++i)
        text += "\n" + files[i];
    // For 12 files, ten are named and this adds "... and 2 more".
    if (count > kNamedFiles)
        text += wxString::Format("\n... and %zu more", count - kNamedFiles);
    text += "\n\nDelete those old backups first (they are then gone), or leave these files out of this run?";
    return text;
}

OldBackupsAnswer AskAboutOldBackups(wxWindow* parent, const wxArrayString& files, std::size_t total)
{
    // When every file has a backup, leaving them out would leave nothing to run, so that button is
    // dropped. Neither style makes deleting the default button.
    const bool othersRemain = files.size() < total;
    wxMessageDialog question(parent, OldBackupsQuestion(files, total), program::Name,
                             (othersRemain ? wxYES_NO | wxCANCEL | wxNO_DEFAULT : wxOK | wxCANCEL | wxCANCEL_DEFAULT) | wxICON_QUESTION);
    if (othersRemain)
        question.SetYesNoCancelLabels("&Delete old backups", "&Leave these files out", "Cancel");
    else
        question.SetOKCancelLabels("&Delete old backups", "Cancel");
    switch (question.ShowModal()) {
    case wxID_YES:
    case wxID_OK:
        return OldBackupsAnswer::DeleteOldBackups;
    case wxID_NO:
        return OldBackupsAnswer::LeaveFilesOut;
    // Whatever is not one of the buttons above counts as Cancel, so nothing is deleted by
    // accident.
    default:
        return OldBackupsAnswer::Cancel;
    }
}
