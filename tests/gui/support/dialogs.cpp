// Modal dialogs in tests: the guard against unexpected ones and the expectations.

#include <chrono>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>

#include "harness_state.h"
#include "support/gui_test.h"

namespace guitest {

namespace detail {

// The guard reads this flag and RealModalScope writes it through the returned reference, so both
// share one function-local static.
bool& RealModalAllowed()
{
    static bool allowed = false;
    return allowed;
}

namespace {

// Consulted after every wxTEST_DIALOG hook: a dialog nobody expected is a
// failure and is answered at once instead of waiting for a user.
class UnexpectedDialogGuard : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        // wxID_NONE tells wxWidgets to go on and show the dialog; another value becomes the result
        // of ShowModal and nothing appears.
        if (RealModalAllowed())
            return wxID_NONE;
        ADD_FAILURE() << "Unexpected modal dialog \"" << dialog->GetTitle().utf8_string()
                      << "\" (" << dialog->GetClassInfo()->GetClassName()
                      << "); answered with wxID_CANCEL";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

UnexpectedDialogGuard* guard = nullptr;

}  // namespace

// wxWidgets asks the most recently registered hook first, so this must run before a wxTEST_DIALOG
// is used: the hooks made later then answer before the guard.
void InstallDialogGuard()
{
    guard = new UnexpectedDialogGuard;
    guard->Register();
}

void RemoveDialogGuard()
{
    if (guard) {
        guard->Unregister();
        delete guard;
        guard = nullptr;
    }
}

}  // namespace detail

// Saving the old value lets scopes nest: inside an outer scope, an inner one saves true and
// restores true, and the outer one then puts back false.
RealModalScope::RealModalScope() : previous(detail::RealModalAllowed())
{
    detail::RealModalAllowed() = true;
}

RealModalScope::~RealModalScope()
{
    detail::RealModalAllowed() = previous;
}

int ShowModalWhile(wxDialog& dialog, const std::function<void()>& whileShown)
{
    RealModalScope realModal;
    // ShowModal blocks, so the callback is queued first and then dispatched by the modal loop
    // itself.
    dialog.CallAfter([&dialog, whileShown] {
        whileShown();
        if (dialog.IsModal()) {
            ADD_FAILURE() << "The dialog \"" << dialog.GetTitle().utf8_string()
                          << "\" is still open; ending it with wxID_ABORT";
            dialog.EndModal(wxID_ABORT);
        }
    });
    return dialog.ShowModal();
}

void PressButton(wxWindow& window, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    // The source is the child with this id, or the window itself when there is none. Handling
    // starts at the window, so handlers bound to the button do not run.
    click.SetEventObject(window.FindWindow(id) ? window.FindWindow(id) : &window);
    window.ProcessWindowEvent(click);
}

int ExpectMessageBox::OnInvoked(wxMessageDialog* dialog) const
{
    if (record) {
        record->message = dialog->GetMessage();
        record->caption = dialog->GetCaption();
        record->style = dialog->GetMessageDialogStyle();
        record->parent = dialog->GetParent();
        // Counting instead of setting a flag shows repeats: two boxes answered with one record
        // leave shown at 2 and the text of the second.
        ++record->shown;
    }
    return answer;
}

void RecordFileDialog(const wxFileDialog& dialog, FileDialogRecord* record)
{
    if (!record)
        return;
    record->title = dialog.GetMessage();
    record->wildcard = dialog.GetWildcard();
    record->directory = dialog.GetDirectory();
    // wxFileDialog::GetFilename may not be used with wxFD_MULTIPLE, so the first entry of the list
    // stands in, or an empty string when nothing is selected.
    if (dialog.HasFlag(wxFD_MULTIPLE)) {
        wxArrayString names;
        dialog.GetFilenames(names);
        record->filename = names.IsEmpty() ? wxString() : names[0];
    } else {
        record->filename = dialog.GetFilename();
    }
    record->filterIndex = dialog.GetFilterIndex();
    record->style = dialog.GetWindowStyle();
    record->parent = dialog.GetParent();
    ++record->shown;
}

}  // namespace guitest

wxExpectModal<StartScreenDialog> wxExpectModal<StartScreenDialog>::Files(
    const wxArrayString& paths)
{
    return wxExpectModal(Choice::Files, paths, wxString());
}

wxExpectModal<StartScreenDialog> wxExpectModal<StartScreenDialog>::FileList(const wxString& path)
{
    return wxExpectModal(Choice::FileList, wxArrayString(), path);
}

wxExpectModal<StartScreenDialog> wxExpectModal<StartScreenDialog>::Exit()
{
    return wxExpectModal(Choice::Exit, wxArrayString(), wxString());
}

int wxExpectModal<StartScreenDialog>::OnInvoked(StartScreenDialog* dialog) const
{
    switch (choice) {
    case Choice::Files:
        dialog->m_standard_files = true;
        dialog->m_files = paths;
        return wxID_OK;
    case Choice::FileList:
        dialog->m_standard_files = false;
        dialog->m_file_list_path = listPath;
        return wxID_OK;
    case Choice::Exit:
        break;
    }
    return wxID_CANCEL;
}

int wxExpectModal<ProcessingDialog>::OnInvoked(ProcessingDialog* dialog) const
{
    for (;;) {
        const bool over = dialog->Step(std::chrono::milliseconds(20));
        // Runs after the last step too, but over is already fixed by then, so a cancel pressed
        // here cannot end the loop before the next Step. Three steps give three calls and two
        // yields.
        if (eachTick)
            eachTick(*dialog);
        if (over)
            break;
        wxYield();
    }
    return dialog->Cancelled() ? wxID_CANCEL : wxID_OK;
}
