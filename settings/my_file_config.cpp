#include "settings/my_file_config.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/stdpaths.h>

namespace {

const char* const programName = "Linewright";
const char* const programVersion = "0.01";
const char* const defaultCommand = "[T]";

// The per-user file follows the XDG layout: $XDG_CONFIG_HOME/<name>.conf,
// normally ~/.config/lnwright.conf. The layout is a process-wide setting of
// wxStandardPaths; it is set for the whole program, so that everybody asking
// wx for the file's name (wxFileConfig::GetLocalFileName) gets this one.
void UseXdgLayout()
{
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
}

// wxFileConfig saves into the file's folder but does not create it; on a
// fresh account ~/.config may not exist yet, and the settings would be lost.
void MakeFolderOf(const wxString& filePath)
{
    const wxString folder = wxFileName(filePath).GetPath();
    if (!folder.empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

wxFileConfig* OpenUserConfig(const wxString& appName)
{
    UseXdgLayout();
    MakeFolderOf(wxFileConfig::GetLocalFileName(appName));
    return new wxFileConfig(appName, wxEmptyString, wxEmptyString, wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
}

template <typename Value>
void WriteOrThrow(wxFileConfig& config, const char* key, const Value& value)
{
    if (!config.Write(key, value))
        throw MyFileConfig::ErrorProcessing();
}

}  // namespace

MyFileConfig::MyFileConfig(const wxString& appName) : MyFileConfig(OpenUserConfig(appName)) {}

MyFileConfig::MyFileConfig(wxFileConfig* config) : fileConfig(config)
{
    // A stored command is the user's own text: "$HOME" in it must come back
    // as "$HOME", not as the value of the variable.
    fileConfig->SetExpandEnvVars(false);
    wxConfigBase::Set(fileConfig);
    try {
        ReadAll();
    } catch (...) {  // out of memory: no destructor will release the configuration
        wxConfigBase::Set(nullptr);
        delete fileConfig;
        throw;
    }
}

MyFileConfig::~MyFileConfig()
{
    try {
        WriteAll();
    } catch (const ErrorProcessing&) {
        // The keys written so far are saved; the rest keep their old values.
    }
    if (wxConfigBase::Get(false) == fileConfig)
        wxConfigBase::Set(nullptr);
    delete fileConfig;  // writes the per-user file
}

wxString MyFileConfig::LocalFilePath(const wxString& appName)
{
    UseXdgLayout();
    return wxFileConfig::GetLocalFileName(appName);
}

void MyFileConfig::GetMainGeometry(wxSize& size, wxPoint& position, bool& maximized) const
{
    size = wxSize(MainResolutionWidth, MainResolutionHeight);
    position = wxPoint(MainPositionX, MainPositionY);
    maximized = MainMaximized;
}

void MyFileConfig::SetMainGeometry(const wxSize& size, const wxPoint& position, bool maximized,
                                   bool noColumns, int firstColumnWidth, int secondColumnWidth)
{
    MainResolutionWidth = size.GetWidth();
    MainResolutionHeight = size.GetHeight();
    MainPositionX = position.x;
    MainPositionY = position.y;
    MainMaximized = maximized;
    if (!noColumns) {
        FirstColumnWidth = firstColumnWidth;
        SecondColumnWidth = secondColumnWidth;
    }
}

void MyFileConfig::GetPreferencesDialogGeometry(int& width, wxPoint& position) const
{
    width = PreferencesDialogResolutionWidth;
    position = wxPoint(PreferencesDialogPositionX, PreferencesDialogPositionY);
}

void MyFileConfig::SetPreferencesDialogGeometry(int width, const wxPoint& position)
{
    PreferencesDialogResolutionWidth = width;
    PreferencesDialogPositionX = position.x;
    PreferencesDialogPositionY = position.y;
}

void MyFileConfig::GetDefaultPreferences(int& whatToLoad, int& linesCount,
                                         bool& refreshAutomatically, bool& keepBackupFiles,
                                         bool& keepLines, bool& deleteBackupFilesAfterProgramExit)
{
    whatToLoad = 0;
    linesCount = 20;
    refreshAutomatically = true;
    keepBackupFiles = true;
    keepLines = true;
    deleteBackupFilesAfterProgramExit = false;
}

void MyFileConfig::SetDefaults()
{
    GetDefaultPreferences(WhatToLoad, LoadLinesCount, RefreshAutomatically, KeepBackupFiles,
                          KeepLines, DeleteBackupFilesAfterProgramExit);
    LastCommand = defaultCommand;
    MainResolutionWidth = -1;
    MainResolutionHeight = -1;
    MainPositionX = -1;
    MainPositionY = -1;
    MainMaximized = false;
    PreferencesDialogResolutionWidth = -1;
    PreferencesDialogPositionX = -1;
    PreferencesDialogPositionY = -1;
}

void MyFileConfig::ReadAll()
{
    SetDefaults();
    ReadLook();
    fileConfig->Read("/Preferences/ExampleWindow/WhatToLoad", &WhatToLoad);
    fileConfig->Read("/Preferences/ExampleWindow/LoadLinesCount", &LoadLinesCount);
    fileConfig->Read("/Preferences/CommandLine/LastCommand", &LastCommand);
    fileConfig->Read("/Preferences/ExampleWindow/RefreshAutomatically", &RefreshAutomatically);
    fileConfig->Read("/Preferences/KeepBackupFiles", &KeepBackupFiles);
    fileConfig->Read("/Preferences/DeleteBackupFilesAfterProgramExit",
                     &DeleteBackupFilesAfterProgramExit);
    fileConfig->Read("/Preferences/KeepLines", &KeepLines);
    fileConfig->Read("/Look/PreferencesDialog/Resolution/Width", &PreferencesDialogResolutionWidth);
    fileConfig->Read("/Look/PreferencesDialog/Position/X", &PreferencesDialogPositionX);
    fileConfig->Read("/Look/PreferencesDialog/Position/Y", &PreferencesDialogPositionY);
}

void MyFileConfig::ReadLook()
{
    MainResolutionWidth = fileConfig->ReadLong("/Look/Main/Resolution/Width", -1);
    MainResolutionHeight = fileConfig->ReadLong("/Look/Main/Resolution/Height", -1);

    MainPositionX = -1;
    MainPositionY = -1;
    fileConfig->Read("/Look/Main/Position/X", &MainPositionX);
    fileConfig->Read("/Look/Main/Position/Y", &MainPositionY);
    fileConfig->Read("/Look/Main/Maximized", &MainMaximized);

    const wxSize screen = wxGetDisplaySize();
    if (MainPositionX < 0 || MainPositionX > screen.GetWidth())
        MainPositionX = -1;
    if (MainPositionY < 0 || MainPositionY > screen.GetHeight())
        MainPositionY = -1;

    FirstColumnWidth = -1;
    SecondColumnWidth = -1;
    fileConfig->Read("/Look/Main/ExampleWindow/FirstColumn/Width", &FirstColumnWidth);
    fileConfig->Read("/Look/Main/ExampleWindow/SecondColumn/Width", &SecondColumnWidth);
}

void MyFileConfig::WriteAll()
{
    wxFileConfig& config = *fileConfig;
    WriteOrThrow(config, "/ProgramName", wxString(programName));
    WriteOrThrow(config, "/ProgramVersion", wxString(programVersion));
    WriteLook();
    WriteOrThrow(config, "/Preferences/ExampleWindow/WhatToLoad", WhatToLoad);
    WriteOrThrow(config, "/Preferences/ExampleWindow/LoadLinesCount", LoadLinesCount);
    WriteOrThrow(config, "/Preferences/CommandLine/LastCommand", LastCommand);
    WriteOrThrow(config, "/Preferences/ExampleWindow/RefreshAutomatically", RefreshAutomatically);
    WriteOrThrow(config, "/Preferences/KeepBackupFiles", KeepBackupFiles);
    WriteOrThrow(config, "/Preferences/DeleteBackupFilesAfterProgramExit",
                 DeleteBackupFilesAfterProgramExit);
    WriteOrThrow(config, "/Preferences/KeepLines", KeepLines);
    WriteOrThrow(config, "/Look/PreferencesDialog/Resolution/Width",
                 PreferencesDialogResolutionWidth);
    WriteOrThrow(config, "/Look/PreferencesDialog/Position/X", PreferencesDialogPositionX);
    WriteOrThrow(config, "/Look/PreferencesDialog/Position/Y", PreferencesDialogPositionY);
}

void MyFileConfig::WriteLook()
{
    wxFileConfig& config = *fileConfig;
    // While maximized, the normal window's size and position already in the
    // file are left as they are, so the window comes back at them.
    WriteOrThrow(config, "/Look/Main/Maximized", MainMaximized);
    if (!MainMaximized) {
        WriteOrThrow(config, "/Look/Main/Resolution/Width", MainResolutionWidth);
        WriteOrThrow(config, "/Look/Main/Resolution/Height", MainResolutionHeight);
        WriteOrThrow(config, "/Look/Main/Position/X", MainPositionX);
        WriteOrThrow(config, "/Look/Main/Position/Y", MainPositionY);
    }
    WriteOrThrow(config, "/Look/Main/ExampleWindow/FirstColumn/Width", FirstColumnWidth);
    WriteOrThrow(config, "/Look/Main/ExampleWindow/SecondColumn/Width", SecondColumnWidth);
}
