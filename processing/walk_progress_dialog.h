#pragma once

#include <chrono>

#include <wx/dialog.h>
#include <wx/timer.h>

class FolderExpansion;
class wxGauge;
class wxStaticText;

// The modal dialog of a folder walk in progress: the files found so far and
// Cancel. It ends itself once the walk is over (wxID_OK), or after Cancel
// once the walk has stopped (wxID_CANCEL).
class WalkProgressDialog : public wxDialog {
public:
    WalkProgressDialog(wxWindow* parent, FolderExpansion& expansion, const wxString& folder);

    // One tick: shows the figures and ends the modal loop once the walk is
    // over. True then.
    bool Step();
    void Cancel();
    bool Cancelled() const { return cancelled; }

private:
    void OnTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    FolderExpansion& expansion;
    wxTimer timer;
    bool cancelled = false;
    wxStaticText* m_walk_figures = nullptr;
    wxGauge* m_walk_gauge = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// Waits for `expansion`; a walk still going after a short while gets the
// dialog above. False when the user cancelled it.
bool AwaitExpansion(wxWindow* parent, FolderExpansion& expansion, const wxString& folder);

// How long a walk may take before the dialog shows; tests set it to 0 to
// see the dialog every time, or to a long time never to see it.
void SetWalkProgressDelay(std::chrono::milliseconds delay);
