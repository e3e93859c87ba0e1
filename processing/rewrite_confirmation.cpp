/*
 * Builds the question asked before files are rewritten and turns the answer into a bool; the tick
 * box comes back through a reference.
 */
#include "processing/rewrite_confirmation.h"

#include <wx/richmsgdlg.h>

#include "program_version.h"

wxString RewriteQuestion(std::size_t files, bool keepBackups)
{
    const wxString count = files == 1 ? wxString("1 file") : wxString::Format("%zu files", files);
    return "Rewrite " + count + " in place?\n\n" +
           (keepBackups ? "The old content of each file is kept in a backup named after it with "
                          ".bak appended."
                        : "No backups are kept: each backup is deleted as soon as its file has "
                          "been rewritten.");
}

bool ConfirmRewrite(wxWindow* parent, std::size_t files, bool keepBackups, bool& askAgain)
{
    wxRichMessageDialog question(parent, RewriteQuestion(files, keepBackups), program::Name,
                                 wxYES_NO | wxICON_QUESTION);
    question.SetYesNoLabels("&Rewrite", "&Cancel");
    question.ShowCheckBox("&Don't ask again (Reset preferences asks again)");
    // Any answer but Yes returns before the box is read, so a tick made along with Cancel leaves
    // askAgain as it was.
    if (question.ShowModal() != wxID_YES)
        return false;
    // askAgain is only cleared here, never set.
    if (question.IsCheckBoxChecked())
        askAgain = false;
    return true;
}
