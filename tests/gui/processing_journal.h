#pragma once

// One ordered record of what the user is told while files are opened and
// processed: warnings as they are queued, each flush of the log, and each
// message box (answered here). Order matters in these tests: a warning must
// be shown before the box that follows it.

#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "processing/example_list.h"
#include "processing/run_report_dialog.h"
#include "support/gui_test.h"

namespace processingtest {

class Journal : public wxLog {
public:
    Journal() : previous(wxLog::SetActiveTarget(this)) {}
    ~Journal() override { wxLog::SetActiveTarget(previous); }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void Add(const wxString& entry) { entries.push_back(entry); }
    const std::vector<wxString>& Entries() const { return entries; }
    void Clear() { entries.clear(); }

    void Flush() override { entries.push_back("flush"); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Warning)
            entries.push_back("warning: " + text);
        else if (level == wxLOG_Error)
            entries.push_back("error: " + text);
    }

private:
    wxLog* previous;
    std::vector<wxString> entries;
};

// Answers one message box with OK and writes "box: CAPTION: TEXT" (plus
// " [icon]" for an information or exclamation icon) into the journal.
class JournalBox : public wxExpectModalBase<wxMessageDialog, JournalBox> {
public:
    explicit JournalBox(Journal& journal, wxWindow* parent = nullptr)
        : journal(&journal), parent(parent) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        const long style = dialog->GetMessageDialogStyle();
        wxString icon = (style & wxICON_EXCLAMATION) ? " [!]" : (style & wxICON_INFORMATION) ? " [i]" : "";
        journal->Add("box: " + dialog->GetCaption() + ": " + dialog->GetMessage() + icon);
        if (parent && dialog->GetParent() != parent)
            journal->Add("box parented elsewhere");
        return wxID_OK;
    }

private:
    Journal* journal;
    wxWindow* parent;
};

// Answers the report of a run with problems and writes "report: SUMMARY" and
// "details: LIST" into the journal.
class JournalReport : public wxExpectModalBase<RunReportDialog, JournalReport> {
public:
    explicit JournalReport(Journal& journal, wxWindow* parent = nullptr)
        : journal(&journal), parent(parent) {}

protected:
    int OnInvoked(RunReportDialog* dialog) const override
    {
        journal->Add("report: " + dialog->Summary());
        journal->Add("details: " + dialog->Details());
        if (parent && dialog->GetParent() != parent)
            journal->Add("report parented elsewhere");
        return wxID_OK;
    }

private:
    Journal* journal;
    wxWindow* parent;
};

inline std::vector<wxString> Column(wxListCtrl* list, int column)
{
    std::vector<wxString> texts;
    for (long row = 0; list && row < list->GetItemCount(); ++row)
        texts.push_back(list->GetItemText(row, column));
    return texts;
}

}  // namespace processingtest
