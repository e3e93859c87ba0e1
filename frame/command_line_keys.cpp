/*
 * Gives the command line its earlier texts back: Up and Down ask the history, the undo and redo
 * keys ask commandUndo, and a button offers the history as a popup menu. What the keys find goes
 * through PutCommand, which raises puttingCommand around the change; a menu choice is set without
 * that flag.
 */
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "frame/my_frame.h"
#include "language/command.h"

namespace {

// The drop-down's items: one id for each command of the history.
const int kFirstHistoryItem = wxID_HIGHEST + 100;

}  // namespace

void MyFrame::PutCommand(const wxString& text)
{
    // SetValue sends its text event before it returns, so the flag has to stay up across the call.
    puttingCommand = true;
    commandLine->SetValue(text);
    puttingCommand = false;
    commandLine->SetInsertionPointEnd();
}

// Only a command that parses is worth walking back to.
void MyFrame::RememberCommand()
{
    const wxString text = commandLine->GetValue();
    Command parsed;
    if (parsed.Parse(std::string(text.utf8_str())))
        history.Add(text);
}

void MyFrame::OnCommandLineKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    wxString text;
    if (modifiers == wxMOD_NONE && key == WXK_UP) {
        if (history.Older(commandLine->GetValue(), text))
            PutCommand(text);
        // Not skipped, so the text control never sees the key, even when the history has nothing
        // to give.
        return;
    }
    if (modifiers == wxMOD_NONE && key == WXK_DOWN) {
        if (history.Newer(text))
            PutCommand(text);
        return;
    }
    // Key-down events report letters as capitals with or without Shift, so the modifiers alone
    // tell Ctrl+Z from Ctrl+Shift+Z.
    const bool undo = modifiers == wxMOD_CONTROL && key == 'Z';
    const bool redo = (modifiers == (wxMOD_CONTROL | wxMOD_SHIFT) && key == 'Z') ||
                      (modifiers == wxMOD_CONTROL && key == 'Y');
    if (undo || redo) {
        if (undo ? commandUndo.Undo(text) : commandUndo.Redo(text))
            PutCommand(text);
        return;
    }
    event.Skip();
}

void MyFrame::OnCommandHistoryButton(wxCommandEvent&)
{
    const std::vector<wxString>& entries = history.Entries();
    wxMenu menu;
    if (entries.empty())
        menu.Append(wxID_NONE, "No earlier commands")->Enable(false);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        wxString label = entries[index];
        label.Replace("&", "&&");  // not a mnemonic
        menu.Append(kFirstHistoryItem + static_cast<int>(index), label);
    }
    wxWindow* button = FindWindow(XRCID("command_history"));
    const int chosen = button ? button->GetPopupMenuSelectionFromUser(menu, wxPoint(0, button->GetSize().y))
                              : GetPopupMenuSelectionFromUser(menu);
    const int index = chosen - kFirstHistoryItem;
    // A dismissed menu gives wxID_NONE. The third entry gives kFirstHistoryItem + 2, hence index
    // 2.
    if (chosen == wxID_NONE || index < 0 || index >= static_cast<int>(entries.size()))
        return;
    commandLine->SetValue(entries[static_cast<std::size_t>(index)]);
    commandLine->SetFocus();
    commandLine->SetInsertionPointEnd();
}
