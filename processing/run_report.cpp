/*
 * Gathers the outcome of a run as counts and entries, and words them for display. ProblemCollector
 * joins the messages about one file with line breaks, and RunReport::Details indents such text
 * under its path.
 */
#include "processing/run_report.h"

#include "processing/frame_problem_reporter.h"

void RunReport::AddFailure(const wxString& path, const wxString& reasons)
{
    ++counts.failed;
    entries.push_back({path, reasons, true});
}

void RunReport::AddNote(const wxString& path, const wxString& reasons)
{
    // No count changes here: a noted file enters the counts only through a separate AddRewritten
    // call.
    entries.push_back({path, reasons, false});
}

wxString RunReport::Headline() const
{
    return wxString::FromUTF8(RunHeadline(counts));
}

wxString RunReport::Details() const
{
    wxString details;
    for (const Entry& entry : entries) {
        if (!details.empty())
            details += "\n";
        details += entry.path + (entry.failed ? "" : " (rewritten)") + "\n";
        wxString reasons = entry.reasons;
        // Indents the second and later lines; the first gets its four spaces below.
        reasons.Replace("\n", "\n    ");
        details += "    " + reasons + "\n";
    }
    return details;
}

void ProblemCollector::FileError(FileErrorKind kind, const std::string& fileName,
                                 const std::string& reason)
{
    Add(TextFromPathBytes(FileErrorText(kind, fileName, reason)));
}

void ProblemCollector::Warning(const std::string& text)
{
    Add(TextFromPathBytes(text));
}

void ProblemCollector::Add(const wxString& line)
{
    if (!text.empty())
        text += "\n";
    text += line;
}
