#pragma once

#include "settings/lines_to_load.h"

// The preferences exchanged between the frame and the preferences dialog.
// The program's defaults are the store's (MyFileConfig::GetDefaultPreferences).
struct PreferenceValues {
    LinesToLoad WhatToLoad{};
    int LoadLinesCount{};
    bool RefreshAutomatically{};
    bool KeepBackupFiles{};
    bool KeepLines{};
    bool DeleteBackupFilesAfterProgramExit{};
    bool AskBeforeRewriting{};
    bool CharactersAsBytes{};  // every line as bytes, not UTF-8 where valid
};
