#include "settings/preferences_dialog.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>
#include <wx/xrc/xmlres.h>

#include "program_version.h"

namespace {

const char* const helpSection = "output/menu_items/preferences.html";

// The show choice lists the LinesToLoad in their order.
enum RefreshChoice { RefreshWhileTyping = 0, RefreshOnEnter = 1 };
enum CharactersChoice { Utf8WhereValid = 0, Bytes = 1 };

// A line count is accepted when the whole text is a number (read in the C
// locale, whatever the user's locale says), lies strictly between 0 and
// INT_MAX, and is also a whole base-10 integer: " 7" passes, "7 ", "1.5"
// and "1e3" do not.
bool IsValidLinesCount(const wxString& text)
{
    double number = 0;
    if (!text.ToCDouble(&number))
        return false;
    if (!(number > 0 && number < INT_MAX))
        return false;
    long integer = 0;
    return text.ToCLong(&integer, 10);
}

wxString WrongLinesCountText()
{
    return wxString::Format("You have entered wrong number.\nThe number of lines is a whole number from 1 to %d.",
                            INT_MAX - 1);
}

int ShowChoiceIndex(LinesToLoad lines)
{
    return static_cast<int>(lines);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(PreferencesDialog, wxDialog)
    EVT_INIT_DIALOG(PreferencesDialog::OnInitDialog)
    EVT_UPDATE_UI(XRCID("m_show_choice"), PreferencesDialog::OnUpdateShowChoice)
    EVT_UPDATE_UI(XRCID("m_refresh_choice"), PreferencesDialog::OnUpdateRefreshChoice)
    EVT_UPDATE_UI(XRCID("delete_backup_files_after_exit"), PreferencesDialog::OnUpdateDeleteBackupFiles)
    EVT_BUTTON(wxID_OK, PreferencesDialog::OnOK)
    EVT_BUTTON(XRCID("reset_preferences"), PreferencesDialog::OnResetPreferences)
    EVT_HELP(XRCID("preferences_dialog"), PreferencesDialog::OnHelp)
    // GTK turns neither the Help button nor F1 into a help request by itself.
    EVT_BUTTON(wxID_HELP, PreferencesDialog::OnHelpButton)
    EVT_CHAR_HOOK(PreferencesDialog::OnCharHook)
    EVT_SIZE(PreferencesDialog::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

PreferencesDialog::PreferencesDialog(wxWindow* parent, const PreferenceValues& current,
                                     const PreferenceValues& defaults, HelpShower showHelp)
    : wxDialog(),
      m_default_values(defaults),
      m_lines_count(current.LoadLinesCount),
      m_show_help(std::move(showHelp))
{
    m_loaded = wxXmlResource::Get()->LoadDialog(this, parent, "preferences_dialog");
    if (!m_loaded)
        return;
    FetchControls();

    m_shown_lines_count->SetValidator(wxTextValidator(wxFILTER_NUMERIC, &m_lines_count_text));

    // Wider is allowed, taller or shorter is not (see DoSetSizeHints).
    SetMinSize(GetEffectiveMinSize());

    SetValues(current);
}

void PreferencesDialog::DoSetSizeHints(int minW, int minH, int maxW, int, int incW, int incH)
{
    wxDialog::DoSetSizeHints(minW, minH, maxW, minH, incW, incH);
}

// Sized while the toolkit took the manager's frame to be another size than
// it is, the dialog would be left too short for its buttons: once it knows,
// the dialog grows to what its controls need.
void PreferencesDialog::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (!GetSizer())
        return;
    const wxSize need = GetSizer()->GetMinSize();
    const wxSize have = GetClientSize();
    if (have.GetHeight() >= need.GetHeight() && have.GetWidth() >= need.GetWidth())
        return;
    CallAfter([this, need] {
        SetMinClientSize(need);
        const wxSize have = GetClientSize();
        if (have.GetHeight() < need.GetHeight() || have.GetWidth() < need.GetWidth())
            SetClientSize(std::max(have.GetWidth(), need.GetWidth()), need.GetHeight());
    });
}

void PreferencesDialog::FetchControls()
{
    m_show_choice = XRCCTRL(*this, "m_show_choice", wxChoice);
    m_shown_lines_count = XRCCTRL(*this, "m_shown_lines_count", wxTextCtrl);
    m_refresh_choice = XRCCTRL(*this, "m_refresh_choice", wxChoice);
    m_keep_backup_files = XRCCTRL(*this, "keep_backup_files", wxCheckBox);
    m_delete_backup_files_after_exit = XRCCTRL(*this, "delete_backup_files_after_exit", wxCheckBox);
    m_keep_line_when_not_found = XRCCTRL(*this, "keep_line_when_not_found", wxCheckBox);
    m_characters_choice = XRCCTRL(*this, "m_characters_choice", wxChoice);
    m_ask_before_rewriting = XRCCTRL(*this, "ask_before_rewriting", wxCheckBox);
}

void PreferencesDialog::SetValues(const PreferenceValues& values)
{
    m_show_choice->SetSelection(ShowChoiceIndex(values.WhatToLoad));
    m_refresh_choice->SetSelection(values.RefreshAutomatically ? RefreshWhileTyping : RefreshOnEnter);
    m_keep_backup_files->SetValue(values.KeepBackupFiles);
    m_delete_backup_files_after_exit->SetValue(values.DeleteBackupFilesAfterProgramExit);
    m_keep_line_when_not_found->SetValue(values.KeepLines);
    m_characters_choice->SetSelection(values.CharactersAsBytes ? Bytes : Utf8WhereValid);
    m_ask_before_rewriting->SetValue(values.AskBeforeRewriting);
}

void PreferencesDialog::GetValues(PreferenceValues& values) const
{
    values.WhatToLoad = LinesToLoadOf(m_show_choice->GetSelection());
    // A count that is no valid number is none, never the number it begins with.
    const wxString text = m_shown_lines_count->GetValue();
    long count = 0;
    if (!IsValidLinesCount(text) || !text.ToCLong(&count, 10))
        count = 0;
    values.LoadLinesCount = static_cast<int>(count);
    values.RefreshAutomatically = m_refresh_choice->GetSelection() != RefreshOnEnter;
    values.KeepBackupFiles = m_keep_backup_files->GetValue();
    values.DeleteBackupFilesAfterProgramExit = m_delete_backup_files_after_exit->GetValue();
    values.KeepLines = m_keep_line_when_not_found->GetValue();
    values.CharactersAsBytes = m_characters_choice->GetSelection() == Bytes;
    values.AskBeforeRewriting = m_ask_before_rewriting->GetValue();
}

void PreferencesDialog::ShowLinesCount(int count)
{
    m_shown_lines_count->ChangeValue(wxString::Format("%d", count));
}

// Not passed on: the default initialisation would copy the validator's
// still empty string into the line-count field.
void PreferencesDialog::OnInitDialog(wxInitDialogEvent&)
{
    ShowLinesCount(m_lines_count);
}

void PreferencesDialog::OnUpdateShowChoice(wxUpdateUIEvent&)
{
    m_shown_lines_count->Enable(m_show_choice->GetSelection() == ShowChoiceIndex(LinesToLoad::First));
}

void PreferencesDialog::OnUpdateRefreshChoice(wxUpdateUIEvent&)
{
    m_refresh_choice->Enable(m_show_choice->GetSelection() != ShowChoiceIndex(LinesToLoad::None));
}

void PreferencesDialog::OnUpdateDeleteBackupFiles(wxUpdateUIEvent&)
{
    m_delete_backup_files_after_exit->Enable(m_keep_backup_files->GetValue());
}

void PreferencesDialog::OnOK(wxCommandEvent& event)
{
    if (m_show_choice->GetSelection() != ShowChoiceIndex(LinesToLoad::First)) {
        event.Skip();
        return;
    }
    const wxString text = m_shown_lines_count->GetValue();
    if (!IsValidLinesCount(text)) {
        wxMessageBox(WrongLinesCountText(), program::Name, wxOK, this);
        return;
    }
    // The numeric validator that runs next refuses the blank of an accepted
    // " 7"; it gets the number as plain digits.
    long count = 0;
    text.ToCLong(&count, 10);
    ShowLinesCount(static_cast<int>(count));
    event.Skip();
}

void PreferencesDialog::OnResetPreferences(wxCommandEvent&)
{
    wxMessageDialog question(this, "Are you sure you want to reset preferences?", "Question",
                             wxYES_NO | wxICON_QUESTION);
    if (question.ShowModal() != wxID_YES)
        return;
    SetValues(m_default_values);
    ShowLinesCount(m_default_values.LoadLinesCount);
}

void PreferencesDialog::OnHelp(wxHelpEvent&)
{
    if (m_show_help)
        m_show_help(this, helpSection);
}

void PreferencesDialog::OnHelpButton(wxCommandEvent&)
{
    RequestHelp();
}

void PreferencesDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers())
        RequestHelp();
    else
        event.Skip();
}

// Sends the same help request as the dialog itself would, so that the Help
// button and F1 reach the one help handler.
void PreferencesDialog::RequestHelp()
{
    wxHelpEvent request(wxEVT_HELP, GetId(), wxGetMousePosition(), wxHelpEvent::Origin_Keyboard);
    request.SetEventObject(this);
    GetEventHandler()->ProcessEvent(request);
}
