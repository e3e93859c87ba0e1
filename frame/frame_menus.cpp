/*
 * Builds the menu bar and the accelerator table, and handles the keys that turn notebook pages or
 * select the command line's text. Menu items and accelerators send the same command ids, which the
 * frame's event table routes to one handler, so a command behaves alike from either. The recent
 * files are read from the configuration while the File menu is built, so config and recentFiles
 * must exist by then. OnCharHook sees a key before the accelerators do and decides whether it
 * reaches them.
 */
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "frame/my_frame.h"
#include "frame/recent_files.h"
#include "settings/my_file_config.h"

void MyFrame::CreateMenuBar()
{
    menuBar = new wxMenuBar;

    fileMenu = new wxMenu;
    fileMenu->Append(wxID_OPEN, "&Open file(s)...\tCtrl+O",
                     "Opens a file (or more files) for transformation");
    fileMenu->Append(ID_OPEN_WITH_FILE_LIST, "Open file with file &list...\tCtrl+L",
                     "Transforms more files using a file with file list");
    wxMenu* recentMenu = new wxMenu;
    recentFiles->Load(config->RecentFiles);
    recentFiles->ShowIn(*recentMenu);
    fileMenu->AppendSubMenu(recentMenu, "Open &recent", "Opens a file or folder opened lately");
    fileMenu->Append(wxID_ADD, "&Add file(s)...\tCtrl+A", "Adds file (or more files) to the selection");
    fileMenu->Append(ID_ADD_FOLDER, "Add fol&der...\tCtrl+Shift+A",
                     "Adds the files of a folder (and its subfolders) to the selection");
    fileMenu->Append(wxID_CLOSE, "&Close current file\tCtrl+W", "Closes currently shown file");
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_START_PROCESSING, "&Start processing\tCtrl+Enter",
                     "Start with processing of opened files");
    fileMenu->Append(ID_UNDO_PROCESSING, "&Undo last processing", kUndoProcessingHelp);
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_PREFERENCES, "&Preferences...\tCtrl+P", "Opens a preferences dialog");
    fileMenu->Append(wxID_EXIT, "&Exit\tAlt+F4", "Exits this application (How surprising)");

    helpMenu = new wxMenu;
    helpMenu->Append(wxID_HELP, "&Help\tF1", "Program manual");
    helpMenu->Append(wxID_ABOUT, "&About...", "Boring information about this program");

    menuBar->Append(fileMenu, "&File");
    menuBar->Append(helpMenu, "&Help");
    // The frame takes ownership of the bar here, and with it of both menus and the recent submenu;
    // the member pointers only refer to them and must not be deleted.
    SetMenuBar(menuBar);
}

void MyFrame::CreateAccelerators()
{
    // Shortcuts shown in the menu labels are repeated here, so a change to one belongs in both
    // places. Ctrl+comma, Ctrl+Q, Ctrl with the keypad's Enter and the two page keys stand in no
    // label and work through this table alone.
    wxAcceleratorEntry entries[] = {
        wxAcceleratorEntry(wxACCEL_CTRL, 'O', wxID_OPEN),
        wxAcceleratorEntry(wxACCEL_CTRL, 'L', ID_OPEN_WITH_FILE_LIST),
        wxAcceleratorEntry(wxACCEL_CTRL, 'A', wxID_ADD),
        wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'A', ID_ADD_FOLDER),
        wxAcceleratorEntry(wxACCEL_CTRL, 'W', wxID_CLOSE),
        wxAcceleratorEntry(wxACCEL_CTRL, 'P', wxID_PREFERENCES),
        wxAcceleratorEntry(wxACCEL_CTRL, ',', wxID_PREFERENCES),
        // Also from the command line, whose plain Enter refreshes the preview.
        wxAcceleratorEntry(wxACCEL_CTRL, WXK_RETURN, ID_START_PROCESSING),
        wxAcceleratorEntry(wxACCEL_CTRL, WXK_NUMPAD_ENTER, ID_START_PROCESSING),
        wxAcceleratorEntry(wxACCEL_CTRL, 'Q', wxID_EXIT),
        // The notebook switches pages itself only while it has the focus.
        wxAcceleratorEntry(wxACCEL_CTRL, WXK_PAGEUP, ID_PREVIOUS_FILE),
        wxAcceleratorEntry(wxACCEL_CTRL, WXK_PAGEDOWN, ID_NEXT_FILE),
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(entries), entries));
}

namespace {

// Typing goes on where it was: the notebook would take the focus.
void TurnPage(wxNotebook* notebook, bool forward)
{
    if (!notebook || notebook->GetPageCount() < 2)
        return;
    // Must be asked before the page turns, while the focus is still where the user was typing. It
    // is null when no window of this program has the focus, and then nothing is restored.
    wxWindow* focus = wxWindow::FindFocus();
    // Wraps round at both ends: with three pages, forward from index 2 goes to 0, and back from 0
    // goes to 2.
    notebook->AdvanceSelection(forward);
    if (focus)
        focus->SetFocus();
}

}  // namespace

void MyFrame::OnPreviousFile(wxCommandEvent&)
{
    TurnPage(fileNotebook, false);
}

void MyFrame::OnNextFile(wxCommandEvent&)
{
    TurnPage(fileNotebook, true);
}

// Ctrl+A is Add file(s), except in the command line, where it selects the
// text as in every other text field. The hook runs before the accelerators.
void MyFrame::OnCharHook(wxKeyEvent& event)
{
    wxTextCtrl* commandLine = CommandLine();
    // The modifiers are compared whole, so Ctrl+Shift+A passes on to Add folder even from the
    // command line.
    if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'A' && commandLine &&
        FindFocus() == commandLine) {
        commandLine->SelectAll();
        return;
    }
    // A key that is not skipped ends here; without this line neither the accelerators nor the
    // focused control would get any key.
    event.Skip();
}
