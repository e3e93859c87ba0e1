#include "processing/frame_problem_reporter.h"

#include <wx/log.h>

#include "processing/byte_text.h"

wxString TextFromPathBytes(const std::string& bytes)
{
    const wxString text = PathFromBytes(bytes);
    return text.empty() && !bytes.empty() ? DisplayText(bytes) : text;
}

// A failure with a reason is worded here, since the frame's record holds none.
void FrameProblemReporter::FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason)
{
    if (!reason.empty()) {
        Warning(FileErrorText(kind, fileName, reason));
        return;
    }
    frame.ReportFileError(MyFrame::FileError(TextFromPathBytes(fileName), kind));
}

void FrameProblemReporter::Warning(const std::string& text)
{
    wxLogWarning("%s", TextFromPathBytes(text));
}
