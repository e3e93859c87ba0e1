#pragma once

// The six preferences exchanged between the frame and the preferences dialog.
struct PreferenceValues {
    int WhatToLoad = 0;
    int LoadLinesCount = 20;
    bool RefreshAutomatically = true;
    bool KeepBackupFiles = true;
    bool KeepLines = true;
    bool DeleteBackupFilesAfterProgramExit = false;
};
