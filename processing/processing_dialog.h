#pragma once

#include <chrono>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "files/parallel_rewrite.h"

class ProblemReporter;
class wxButton;
class wxGauge;
class wxStaticText;

// The modal dialog of a processing run: files and bytes done of the total,
// a file in progress, elapsed and remaining time, and Cancel. The files are
// rewritten by worker threads; at each tick the dialog hands their reports on
// in the selection's order, on the GUI thread, and shows how far the run has
// come. It ends itself once the run is over.
class ProcessingDialog : public wxDialog {
public:
    ProcessingDialog(wxWindow* parent, ParallelRewrite& run, ProblemReporter& reporter,
                     ParallelRewrite::FileDone fileDone = {});

    // One tick: hands on what finished, waiting up to `wait` for it, and
    // shows the figures; ends the modal loop once the run is over. True then.
    bool Step(std::chrono::milliseconds wait);
    // As the Cancel button: no file is started any more; those being
    // rewritten finish.
    void Cancel();
    bool Cancelled() const { return cancelled; }
    const ParallelRewrite& Run() const { return run; }

private:
    void ShowFigures();
    void OnTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    ParallelRewrite& run;
    ProblemReporter& reporter;
    ParallelRewrite::FileDone fileDone;
    wxTimer timer;
    bool cancelled = false;
    wxStaticText* m_files_done = nullptr;
    wxStaticText* m_bytes_done = nullptr;
    wxStaticText* m_current_file = nullptr;
    wxStaticText* m_elapsed_time = nullptr;
    wxStaticText* m_remaining_time = nullptr;
    wxGauge* m_progress_gauge = nullptr;
    wxButton* m_cancel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
