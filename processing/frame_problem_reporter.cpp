#include "processing/frame_problem_reporter.h"

#include <wx/log.h>

#include "processing/byte_text.h"

wxString TextFromPathBytes(const std::string& bytes)
{
    const wxString text = PathFromBytes(bytes);
    return text.empty() && !bytes.empty() ? DisplayText(bytes) : text;
}

void FrameProblemReporter::FileError(FileErrorKind kind, const std::string& fileName)
{
    frame.ReportFileError(MyFrame::FileError(TextFromPathBytes(fileName), kind));
}

void FrameProblemReporter::Warning(const std::string& text)
{
    wxLogWarning("%s", TextFromPathBytes(text));
}
