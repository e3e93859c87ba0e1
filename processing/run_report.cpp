#include "processing/run_report.h"

#include "files/in_place_rewrite.h"
#include "files/parallel_rewrite.h"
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

wxString RunReport::Headline() const
{
    if (untouched > 0)
        return wxString::FromUTF8(StoppedSummary(rewritten, failed, untouched));
    return wxString::FromUTF8(ProcessingSummary(failed, Total()));
}

wxString RunReport::Summary() const
{
    if (untouched > 0)  // the counts are in the headline
        return Headline();
    return Headline() + "\n\nRewritten: " + Files(rewritten) + ". Failed: " + Files(failed) + ".";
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
