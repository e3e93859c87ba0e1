#pragma once

#include <wx/dnd.h>

class MyFrame;

// Files dropped on the main window join the selection as Add file(s) adds them.
class FileDropTarget : public wxFileDropTarget {
public:
    explicit FileDropTarget(MyFrame& frame) : frame(frame) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& paths) override;

private:
    MyFrame& frame;
};
