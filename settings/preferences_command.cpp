#include "frame/my_frame.h"

#include "settings/my_file_config.h"
#include "settings/preferences_dialog.h"

namespace {

int ShownWhatToLoad(int whatToLoad)
{
    return whatToLoad == 0 || whatToLoad == 1 ? whatToLoad : 2;
}

PreferenceValues StoredPreferences(const MyFileConfig& config)
{
    PreferenceValues values;
    values.WhatToLoad = ShownWhatToLoad(config.WhatToLoad);
    values.LoadLinesCount = config.LoadLinesCount;
    values.RefreshAutomatically = config.RefreshAutomatically;
    values.KeepBackupFiles = config.KeepBackupFiles;
    values.KeepLines = config.KeepLines;
    values.DeleteBackupFilesAfterProgramExit = config.DeleteBackupFilesAfterProgramExit;
    return values;
}

PreferenceValues DefaultPreferences()
{
    PreferenceValues values;
    MyFileConfig::GetDefaultPreferences(values.WhatToLoad, values.LoadLinesCount,
                                        values.RefreshAutomatically, values.KeepBackupFiles,
                                        values.KeepLines, values.DeleteBackupFilesAfterProgramExit);
    values.WhatToLoad = ShownWhatToLoad(values.WhatToLoad);
    return values;
}

}  // namespace

void MyFrame::OnPreferences(wxCommandEvent&)
{
    PreferenceValues values = StoredPreferences(*config);
    PreferencesDialog dialog(this, values, DefaultPreferences(), helpController);
    if (!dialog.IsLoaded())
        return;

    int width = -1;
    wxPoint position;
    config->GetPreferencesDialogGeometry(width, position);
    dialog.SetSize(position.x, position.y, width, -1, wxSIZE_AUTO);

    const int result = dialog.ShowModal();
    config->SetPreferencesDialogGeometry(dialog.GetSize().GetWidth(), dialog.GetPosition());
    if (result != wxID_OK)
        return;

    dialog.GetValues(values);
    switch (values.WhatToLoad) {
    case 0:
    case 1:
        config->WhatToLoad = values.WhatToLoad;
        break;
    case 2:
        config->WhatToLoad = 2;
        config->LoadLinesCount = values.LoadLinesCount;
        break;
    default:
        ReportInternalError();
        return;
    }
    config->RefreshAutomatically = values.RefreshAutomatically;
    config->KeepBackupFiles = values.KeepBackupFiles;
    config->DeleteBackupFilesAfterProgramExit = values.DeleteBackupFilesAfterProgramExit;
    config->KeepLines = values.KeepLines;
    ApplyKeepLines();
    ReloadExample();
}
