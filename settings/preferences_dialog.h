#pragma once

#include <functional>

#include <wx/dialog.h>
#include <wx/string.h>

#include "settings/preference_values.h"

class wxCheckBox;
class wxChoice;
class wxHelpEvent;
class wxInitDialogEvent;
class wxKeyEvent;
class wxSizeEvent;
class wxTextCtrl;
class wxUpdateUIEvent;

// Edits the six preferences. Values come in and go out as PreferenceValues
// records; the dialog never touches the configuration store itself.
class PreferencesDialog : public wxDialog {
public:
    // Shows the manual's page `section`, any message about it over `dialog`.
    using HelpShower = std::function<void(wxWindow* dialog, const wxString& section)>;

    PreferencesDialog(wxWindow* parent, const PreferenceValues& current,
                      const PreferenceValues& defaults, HelpShower showHelp);

    // False when the "preferences_dialog" resource could not be loaded; such
    // a dialog has no window and must not be shown.
    bool IsLoaded() const { return m_loaded; }

    void SetValues(const PreferenceValues& values);
    void GetValues(PreferenceValues& values) const;

protected:
    // Never taller than the least height, in every setting of the limits:
    // the toolkit sets them again when it learns the size of the window
    // manager's frame, which it may take over from another window (the
    // manual's), so a limit set once could fall below the least height.
    void DoSetSizeHints(int minW, int minH, int maxW, int maxH, int incW, int incH) override;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnUpdateShowChoice(wxUpdateUIEvent& event);
    void OnUpdateRefreshChoice(wxUpdateUIEvent& event);
    void OnUpdateDeleteBackupFiles(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnResetPreferences(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnHelpButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);

    void FetchControls();
    void RequestHelp();
    void ShowLinesCount(int count);

    PreferenceValues m_default_values;
    int m_lines_count;
    wxString m_lines_count_text;
    HelpShower m_show_help;

    bool m_loaded = false;
    wxChoice* m_show_choice = nullptr;
    wxTextCtrl* m_shown_lines_count = nullptr;
    wxChoice* m_refresh_choice = nullptr;
    wxCheckBox* m_keep_backup_files = nullptr;
    wxCheckBox* m_delete_backup_files_after_exit = nullptr;
    wxCheckBox* m_keep_line_when_not_found = nullptr;
    wxChoice* m_characters_choice = nullptr;
    wxCheckBox* m_ask_before_rewriting = nullptr;

    wxDECLARE_EVENT_TABLE();
};
