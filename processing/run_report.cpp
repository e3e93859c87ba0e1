#include "processing/run_report.h"

#include "files/in_place_rewrite.h"
#include "processing/frame_problem_reporter.h"

namespace {

wxString Files(size_t count)
{
    return wxString::Format("%zu %s", count, count == 1 ? "file" : "files");
}

}  // namespace

void RunReport::AddFailure(const wxString& path, const wxString& reasons)
{
    ++failed;
    entries.push_back({path, reasons, true});
}

void RunReport::AddNote(const wxString& path, const wxString& reasons)
{
    entries.push_back({path, reasons, false});
}

wxString RunReport::Summary() const
{
    return wxString::FromUTF8(ProcessingSummary(failed, Total())) + "\n\nRewritten: " +
           Files(rewritten) + ". Failed: " + Files(failed) + ".";
}

wxString RunReport::Details() const
{
    wxString details;
    for (const Entry& entry : entries) {
        if (!details.empty())
            details += "\n";
        details += entry.path + (entry.failed ? "" : " (rewritten)") + "\n";
        wxString reasons = entry.reasons;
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
