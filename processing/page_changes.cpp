/*
 * Selects the second page with SetSelection, which sends page events.
 */
#include "processing/page_changes.h"

#include <wx/notebook.h>

void SelectPageAfterFirst(wxNotebook& notebook)
{
    if (notebook.GetPageCount() > 1)
        notebook.SetSelection(1);
}
