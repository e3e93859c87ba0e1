#include "frame/file_drop_target.h"

#include "frame/exception_hook.h"
#include "frame/my_frame.h"

bool FileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths)
{
    if (paths.IsEmpty())
        return false;
    // The drop is answered only after this returns; a dialog the selection
    // shows (a file it cannot read) must not hold the dragging program.
    const wxArrayString dropped = paths;
    MyFrame* target = &frame;
    target->CallAfter([target, dropped] {
        RunUnderExceptionHook([target, &dropped] { target->AddFiles(dropped); });
    });
    return true;
}
