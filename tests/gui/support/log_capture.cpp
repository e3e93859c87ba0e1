// The application log of a test run: collected, shown only inside a GuiLogScope.

#include <wx/log.h>

#include "harness_state.h"
#include "support/gui_test.h"

namespace guitest {

namespace {

std::vector<LogRecord>& Records()
{
    static std::vector<LogRecord> records;
    return records;
}

class CapturingLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Info && level != wxLOG_Status)
            Records().push_back({level, text});
    }
};

}  // namespace

namespace detail {

void InstallLogCapture()
{
    delete wxLog::SetActiveTarget(new CapturingLog);
}

}  // namespace detail

const std::vector<LogRecord>& LoggedMessages() { return Records(); }

std::vector<wxString> LoggedTexts(wxLogLevel level)
{
    std::vector<wxString> texts;
    for (const LogRecord& record : Records())
        if (record.level == level)
            texts.push_back(record.text);
    return texts;
}

std::vector<wxString> LoggedWarnings() { return LoggedTexts(wxLOG_Warning); }
std::vector<wxString> LoggedErrors() { return LoggedTexts(wxLOG_Error); }

void ClearLog() { Records().clear(); }

GuiLogScope::GuiLogScope() : chain(new wxLogChain(new wxLogGui)) {}

GuiLogScope::~GuiLogScope()
{
    // Deleting the chain puts the capturing log back as the active target.
    delete chain;
}

}  // namespace guitest
