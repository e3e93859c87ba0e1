#include <wx/log.h>

#include "frame/my_frame.h"
#include "files/file_error.h"
#include "processing/byte_text.h"
#include "processing/frame_problem_reporter.h"

// The text goes to the log as it is: a name holding % or a line break is shown unchanged.
void MyFrame::ReportFileError(const FileError& error)
{
    const std::string text =
        FileErrorText(error.GetKind(), PathBytes(error.FileName()));
    wxLogWarning("%s", TextFromPathBytes(text));
}
