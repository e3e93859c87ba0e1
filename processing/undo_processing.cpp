#include <string>

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "program_version.h"
#include "files/run_undo.h"
#include "frame/my_frame.h"
#include "processing/byte_text.h"
#include "processing/file_selection.h"
#include "processing/frame_problem_reporter.h"
#include "settings/my_file_config.h"

// Puts back every file of the last run that still holds what the run wrote;
// the backups put back are gone, so they leave the list of kept backups.
void MyFrame::OnUndoProcessing(wxCommandEvent&)
{
    if (lastRun.empty())
        return;
    FrameProblemReporter reporter(*this);
    const UndoOutcome outcome = UndoRun(lastRun, reporter);
    lastRun.clear();
    files->ClearRunMarks();
    FilesWritten();
    for (const std::string& backup : outcome.consumedBackups) {
        const int kept = backupFiles.Index(PathFromBytes(backup), true, true);
        if (kept != wxNOT_FOUND)
            backupFiles.RemoveAt(static_cast<size_t>(kept));
    }
    ReloadExample();
    wxLog::FlushActive();
    wxMessageBox(wxString::FromUTF8(UndoSummary(outcome)), program::Name, wxOK | wxICON_INFORMATION, this);
}

void MyFrame::OnUpdateUndoProcessing(wxUpdateUIEvent& event)
{
    const bool backupsKept = config->KeepBackupFiles;
    event.Enable(backupsKept && !lastRun.empty() && AnyBackupLeft(lastRun));
    if (wxMenuItem* item = menuBar ? menuBar->FindItem(ID_UNDO_PROCESSING) : nullptr)
        item->SetHelp(backupsKept ? kUndoProcessingHelp : kUndoUnavailableHelp);
}
