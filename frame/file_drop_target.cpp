#include "frame/file_drop_target.h"

#include <new>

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
        try {
            target->AddFiles(dropped);
        } catch (const std::bad_alloc&) {
            target->ReportMemoryError();
        }
    });
    return true;
}
