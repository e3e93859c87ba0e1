/*
 * Shows how a parallel rewrite is getting on and lets the user stop it. Each timer tick calls
 * Step, which has the run hand its results to the reporter and the callback, refreshes the figures
 * and ends the dialog once the run is over. Cancelling only asks the run to stop, so ticks go on
 * until the files in progress are finished; `cancelled` then decides the modal result.
 */
#include "processing/processing_dialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "files/parallel_rewrite.h"
#include "processing/byte_text.h"

namespace {

const int kTimerId = wxID_HIGHEST + 1;
// Short enough that the window answers at once; long enough to cost nothing.
const int kTickMilliseconds = 50;
// Nothing here sets the gauge's range, so the one in the dialog resource has to agree with this.
const int kGaugeRange = 1000;

std::string Megabytes(std::uint64_t bytes)
{
    // Rounds up: 1 byte shows as 1, 1,000,001 bytes as 2, and only 0 as 0.
    return std::to_string((bytes + 999999) / 1000000);
}

}  // namespace

wxBEGIN_EVENT_TABLE(ProcessingDialog, wxDialog)
    EVT_TIMER(kTimerId, ProcessingDialog::OnTimer)
    EVT_BUTTON(wxID_CANCEL, ProcessingDialog::OnCancel)
    EVT_CLOSE(ProcessingDialog::OnClose)
wxEND_EVENT_TABLE()

ProcessingDialog::ProcessingDialog(wxWindow* parent, ParallelRewrite& run, ProblemReporter& reporter,
                                   ParallelRewrite::FileDone fileDone)
    : run(run), reporter(reporter), fileDone(std::move(fileDone)), timer(this, kTimerId)
{
    wxXmlResource::Get()->LoadDialog(this, parent, "processing_progress");
    m_files_done = XRCCTRL(*this, "files_done", wxStaticText);
    m_bytes_done = XRCCTRL(*this, "bytes_done", wxStaticText);
    m_current_file = XRCCTRL(*this, "current_file", wxStaticText);
    m_elapsed_time = XRCCTRL(*this, "elapsed_time", wxStaticText);
    m_remaining_time = XRCCTRL(*this, "remaining_time", wxStaticText);
    m_progress_gauge = XRCCTRL(*this, "progress_gauge", wxGauge);
    m_cancel = wxDynamicCast(FindWindow(wxID_CANCEL), wxButton);
    ShowFigures();
    timer.Start(kTickMilliseconds);
}

// True once the run is over. The modal check lets it also be called while the dialog isn't shown
// modally, when EndModal would be wrong.
bool ProcessingDialog::Step(std::chrono::milliseconds wait)
{
    run.HandOn(reporter, wait, fileDone);
    ShowFigures();
    if (!run.Over())
        return false;
    timer.Stop();
    if (IsModal())
        EndModal(cancelled ? wxID_CANCEL : wxID_OK);
    return true;
}

void ProcessingDialog::Cancel()
{
    // The button and the close box both lead here; a repeat does nothing.
    if (cancelled)
        return;
    cancelled = true;
    run.Stop();
    if (m_cancel)
        m_cancel->Disable();
    if (m_current_file)
        m_current_file->SetLabel("Stopping after the files in progress...");
}

void ProcessingDialog::ShowFigures()
{
    const RunProgress::Figures figures = run.Progress();
    if (m_files_done)
        m_files_done->SetLabel(wxString::Format("%zu of %zu", figures.filesDone, figures.filesTotal));
    if (m_bytes_done)
        m_bytes_done->SetLabel(Megabytes(figures.bytesDone) + " of " + Megabytes(figures.bytesTotal) + " MB");
    // After a cancel the label keeps the message about stopping.
    if (m_current_file && !cancelled)
        m_current_file->SetLabel(PathFromBytes(figures.current));
    if (m_elapsed_time)
        m_elapsed_time->SetLabel(DurationText(figures.elapsed));
    // A negative value means there is no estimate.
    if (m_remaining_time)
        m_remaining_time->SetLabel(figures.remaining < 0 ? wxString("unknown") : wxString(DurationText(figures.remaining)));
    // The check avoids dividing by zero; 1 of 4 bytes gives 250.
    if (m_progress_gauge && figures.bytesTotal > 0)
        m_progress_gauge->SetValue(static_cast<int>(kGaugeRange * static_cast<double>(figures.bytesDone) /
                                                    static_cast<double>(figures.bytesTotal)));
}

void ProcessingDialog::OnTimer(wxTimerEvent&)
{
    Step(std::chrono::milliseconds(0));
}

void ProcessingDialog::OnCancel(wxCommandEvent&)
{
    Cancel();
}

// The close box cancels as the button does; the dialog ends with the run.
void ProcessingDialog::OnClose(wxCloseEvent& event)
{
    // The dialog has to stay alive, since its timer is what carries the run to its end.
    if (event.CanVeto())
        event.Veto();
    Cancel();
}
