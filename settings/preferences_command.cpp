/*
 * Runs the preferences dialog for the frame. The live config is copied into a PreferenceValues
 * record that fills the dialog, and after OK the dialog's values go back into the config, which is
 * saved before the frame applies them and reloads its example. Any other ending leaves the
 * preferences as they were and keeps just the dialog's new geometry.
 */
#include "frame/my_frame.h"

#include "settings/my_file_config.h"
#include "settings/preferences_dialog.h"

namespace {

PreferenceValues StoredPreferences(const MyFileConfig& config)
{
    PreferenceValues values;
    values.WhatToLoad = config.LinesToLoadChoice();
    values.LoadLinesCount = config.LoadLinesCount;
    values.RefreshAutomatically = config.RefreshAutomatically;
    values.KeepBackupFiles = config.KeepBackupFiles;
    values.KeepLines = config.KeepLines;
    values.DeleteBackupFilesAfterProgramExit = config.DeleteBackupFilesAfterProgramExit;
    values.AskBeforeRewriting = config.AskBeforeRewriting;
    // A stored mode other than 1 counts as UTF-8 where valid, and an OK with that choice stores it
    // as 0.
    values.CharactersAsBytes = config.CharacterMode == 1;
    return values;
}

PreferenceValues DefaultPreferences()
{
    PreferenceValues values;
    int whatToLoad = 0;
    MyFileConfig::GetDefaultPreferences(whatToLoad, values.LoadLinesCount,
                                        values.RefreshAutomatically, values.KeepBackupFiles,
                                        values.KeepLines, values.DeleteBackupFilesAfterProgramExit,
                                        values.CharactersAsBytes);
    values.WhatToLoad = LinesToLoadOf(whatToLoad);
    values.AskBeforeRewriting = MyFileConfig::DefaultAskBeforeRewriting();
    return values;
}

}  // namespace

void MyFrame::OnPreferences(wxCommandEvent&)
{
    PreferenceValues values = StoredPreferences(*config);
    PreferencesDialog dialog(this, values, DefaultPreferences(),
                             [this](wxWindow* over, const wxString& section) {
                                 ShowManualSection(over, section);
                             });
    if (!dialog.IsLoaded())
        return;

    int width = -1;
    wxPoint position;
    config->GetPreferencesDialogGeometry(width, position);
    dialog.SetSize(position.x, position.y, width, -1, wxSIZE_AUTO);

    const int result = dialog.ShowModal();
    // Comes before the result is tested, so that a cancelled dialog is also remembered where it
    // was moved.
    config->SetPreferencesDialogGeometry(dialog.GetSize().GetWidth(), dialog.GetPosition());
    if (result != wxID_OK)
        return;

    dialog.GetValues(values);
    // Has to come before the first assignment below: a choice outside the enumeration then leaves
    // no half-changed preferences.
    switch (values.WhatToLoad) {
    case LinesToLoad::All:
    case LinesToLoad::None:
        break;
    case LinesToLoad::First:
        break;
    default:
        ReportInternalError();
        return;
    }
    // The count the dialog showed is kept even while another choice is made
    // (after Reset preferences it shows the default), so that the next
    // dialog shows what is stored.
    if (values.LoadLinesCount > 0)
        config->LoadLinesCount = values.LoadLinesCount;
    // The enumerator's number is what gets stored, and the dialog uses the same number as its list
    // index, so reordering LinesToLoad would change what existing files mean.
    config->WhatToLoad = static_cast<int>(values.WhatToLoad);
    config->RefreshAutomatically = values.RefreshAutomatically;
    config->KeepBackupFiles = values.KeepBackupFiles;
    config->DeleteBackupFilesAfterProgramExit = values.DeleteBackupFilesAfterProgramExit;
    config->KeepLines = values.KeepLines;
    config->AskBeforeRewriting = values.AskBeforeRewriting;
    config->CharacterMode = values.CharactersAsBytes ? 1 : 0;
    config->Save();
    ApplyCommandPreferences();
    ReloadExample();
}
