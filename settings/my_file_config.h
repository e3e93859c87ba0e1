#pragma once

#include <memory>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "settings/folder_walk_choice.h"
#include "settings/lines_to_load.h"

class wxFileConfig;

// The user's preferences and the remembered window geometry. Read once when
// created, written back once when destroyed; in between the public members
// are the live values, read and assigned directly by the frame.
class MyFileConfig {
public:
    class ErrorProcessing {};

    explicit MyFileConfig(const wxString& appName);
    // Works on a configuration made by the caller (tests); takes ownership.
    explicit MyFileConfig(wxFileConfig* config);
    ~MyFileConfig();
    MyFileConfig(const MyFileConfig&) = delete;
    MyFileConfig& operator=(const MyFileConfig&) = delete;

    void GetMainGeometry(wxSize& size, wxPoint& position, bool& maximized) const;
    void SetMainGeometry(const wxSize& size, const wxPoint& position, bool maximized,
                         bool noColumns, int firstColumnWidth, int secondColumnWidth);
    void GetPreferencesDialogGeometry(int& width, wxPoint& position) const;
    void SetPreferencesDialogGeometry(int width, const wxPoint& position);

    // Writes every value to the file now (the preferences dialog's OK), so
    // that a crash later loses nothing; the destructor writes them again.
    void Save();

    // The stored LastFolder, read without keeping or writing the file (for
    // the start screen, which comes before the store).
    static wxString StoredLastFolder(const wxString& appName);

    // Where the per-user file of appName lives.
    static wxString LocalFilePath(const wxString& appName);

    static void GetDefaultPreferences(int& whatToLoad, int& linesCount, bool& refreshAutomatically,
                                      bool& keepBackupFiles, bool& keepLines,
                                      bool& deleteBackupFilesAfterProgramExit, bool& charactersAsBytes);

    static bool DefaultAskBeforeRewriting();

    // The Add folder choices, as one record.
    FolderWalkChoice WalkChoice() const;
    void SetWalkChoice(const FolderWalkChoice& choice);
    // The stored choices, read without keeping or writing the file (for the
    // start screen, which comes before the store).
    static FolderWalkChoice StoredWalkChoice(const wxString& appName);

    // WhatToLoad as its users read it.
    LinesToLoad LinesToLoadChoice() const { return LinesToLoadOf(WhatToLoad); }

private:
    std::unique_ptr<wxFileConfig> fileConfig;

public:
    int WhatToLoad;
    int LoadLinesCount;
    bool RefreshAutomatically;
    wxString LastCommand;
    int MainResolutionWidth;
    int MainResolutionHeight;
    int MainPositionX;
    int MainPositionY;
    bool MainMaximized;
    int FirstColumnWidth;
    int SecondColumnWidth;
    bool KeepBackupFiles;
    bool DeleteBackupFilesAfterProgramExit;
    bool KeepLines;
    // How lines are taken: 0 UTF-8 where valid, 1 bytes (language/characters.h).
    int CharacterMode;
    int PreferencesDialogResolutionWidth;
    int PreferencesDialogPositionX;
    int PreferencesDialogPositionY;
    // Whether Start processing asks "Rewrite N files in place?" first.
    bool AskBeforeRewriting;
    // The folder the file dialogs open in: where files were last chosen.
    wxString LastFolder;
    // Commands used before, one a line, newest first (frame/command_history.h).
    wxString CommandHistory;
    // Files opened lately, one a line, newest first (frame/recent_files.h).
    wxString RecentFiles;
    // How Add folder walks a folder (settings/folder_walk_choice.h).
    bool WalkSubfolders;
    wxString WalkInclude;
    wxString WalkExclude;
    bool WalkHidden;
    bool WalkIgnoreFiles;
    bool WalkSkipBinary;
    // The example list shows only the lines the command changes.
    bool ChangedLinesOnly;

private:
    void SetDefaults();
    void ReadAll();
    void FitGeometryToDisplays();
    void WriteAll();
};
