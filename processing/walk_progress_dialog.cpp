/*
 * Keeps the user informed while a folder walk runs, and lets them stop it. AwaitExpansion first
 * waits without a dialog and opens one only if the walk outlasts the delay. From then on a timer
 * drives Step, which shows the counts and ends the modal loop once the walk is over. Cancelling
 * only asks the walk to stop, so the dialog stays up until a later tick finds it over.
 */
#include "processing/walk_progress_dialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "files/change_totals.h"
#include "processing/folder_expansion.h"

namespace {

const int kTimerId = wxID_HIGHEST + 1;
const int kTickMilliseconds = 50;
// A walk of a few thousand files ends before a dialog would be seen; with
// no delay the dialog shows every time.
std::chrono::milliseconds walkProgressDelay(300);

wxString FiguresText(const WalkCounts& counts)
{
    return wxString::Format("%s %s found in %s %s", GroupedNumber(counts.files),
                            counts.files == 1 ? "file" : "files", GroupedNumber(counts.folders),
                            counts.folders == 1 ? "folder" : "folders");
}

}  // namespace

wxBEGIN_EVENT_TABLE(WalkProgressDialog, wxDialog)
    EVT_TIMER(kTimerId, WalkProgressDialog::OnTimer)
    EVT_BUTTON(wxID_CANCEL, WalkProgressDialog::OnCancel)
    EVT_CLOSE(WalkProgressDialog::OnClose)
wxEND_EVENT_TABLE()

WalkProgressDialog::WalkProgressDialog(wxWindow* parent, FolderExpansion& expansion, const wxString& folder)
    : expansion(expansion), timer(this, kTimerId)
{
    wxXmlResource::Get()->LoadDialog(this, parent, "walk_progress");
    if (wxStaticText* walked = XRCCTRL(*this, "walked_folder", wxStaticText))
        walked->SetLabel(folder);
    m_walk_figures = XRCCTRL(*this, "walk_figures", wxStaticText);
    m_walk_gauge = XRCCTRL(*this, "walk_gauge", wxGauge);
    timer.Start(kTickMilliseconds);
}

bool WalkProgressDialog::Step()
{
    if (m_walk_figures)
        m_walk_figures->SetLabel(FiguresText(expansion.Counts()));
    // A walk does not know its end: the gauge says that it is alive.
    if (m_walk_gauge)
        m_walk_gauge->Pulse();
    if (!expansion.Over())
        return false;
    // Stopped first, so that no further tick tries to end the modal loop again.
    timer.Stop();
    // Step can also be called on a dialog that is not shown modally, where EndModal would be
    // wrong.
    if (IsModal())
        EndModal(cancelled ? wxID_CANCEL : wxID_OK);
    return true;
}

void WalkProgressDialog::Cancel()
{
    if (cancelled)
        return;
    // Step reads this flag for the return code: once it is set the dialog ends with wxID_CANCEL,
    // even if the walk had just finished by itself.
    cancelled = true;
    expansion.Cancel();
    if (wxWindow* button = FindWindow(wxID_CANCEL))
        button->Disable();
}

void WalkProgressDialog::OnTimer(wxTimerEvent&)
{
    Step();
}

void WalkProgressDialog::OnCancel(wxCommandEvent&)
{
    Cancel();
}

void WalkProgressDialog::OnClose(wxCloseEvent& event)
{
    // The close is refused and taken as Cancel, because the dialog must outlast the walk; Step
    // ends it.
    if (event.CanVeto())
        event.Veto();
    Cancel();
}

bool AwaitExpansion(wxWindow* parent, FolderExpansion& expansion, const wxString& folder)
{
    // A delay of 0 skips this wait, so the dialog opens even for a walk that is already over and
    // closes at its first tick.
    if (walkProgressDelay.count() > 0 && expansion.WaitFor(walkProgressDelay))
        return !expansion.Cancelled();
    {
        WalkProgressDialog dialog(parent, expansion, folder);
        dialog.ShowModal();
        if (dialog.Cancelled())
            expansion.Cancel();
    }
    expansion.WaitFor(std::chrono::hours(1));
    return !expansion.Cancelled();
}

void SetWalkProgressDelay(std::chrono::milliseconds delay)
{
    walkProgressDelay = delay;
}
