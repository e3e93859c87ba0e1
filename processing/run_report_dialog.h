#pragma once

#include <wx/dialog.h>

class RunReport;
class wxTextCtrl;

// The one report at the end of a run with problems: the counts, then every
// file with its reasons in a scrolling text that can be selected and copied.
class RunReportDialog : public wxDialog {
public:
    RunReportDialog(wxWindow* parent, const RunReport& report);

    wxString Summary() const;
    wxString Details() const;

private:
    void OnCopy(wxCommandEvent& event);

    wxString m_summary;
    wxTextCtrl* m_details = nullptr;

    wxDECLARE_EVENT_TABLE();
};
