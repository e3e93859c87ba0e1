#include "settings/my_file_config.h"

#include <algorithm>
#include <climits>
#include <type_traits>
#include <variant>
#include <vector>

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/stdpaths.h>

#include "program_version.h"
#include "settings/window_placement.h"

namespace {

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

// One stored value: its key, the member holding it and its value when the key
// is absent. The table below drives reading, writing and the defaults.
struct Setting {
    using Member = std::variant<int MyFileConfig::*, bool MyFileConfig::*, wxString MyFileConfig::*>;
    using Value = std::variant<int, bool, wxString>;

    const char* key;
    Member member;
    Value byDefault;
    // Left as it is in the file while the main window is maximized, so the
    // window comes back at its normal size and place.
    bool normalWindowOnly = false;
};

Setting Number(const char* key, int MyFileConfig::*member, int byDefault, bool normalWindowOnly = false)
{
    return {key, member, byDefault, normalWindowOnly};
}

Setting Flag(const char* key, bool MyFileConfig::*member, bool byDefault)
{
    return {key, member, byDefault};
}

Setting Text(const char* key, wxString MyFileConfig::*member, const char* byDefault)
{
    return {key, member, wxString(byDefault)};
}

// The Add folder keys, also read by StoredWalkChoice.
const char* const kWalkSubfoldersKey = "/AddFolder/Subfolders";
const char* const kWalkIncludeKey = "/AddFolder/Include";
const char* const kWalkExcludeKey = "/AddFolder/Exclude";
const char* const kWalkHiddenKey = "/AddFolder/HiddenFiles";
const char* const kWalkIgnoreFilesKey = "/AddFolder/IgnoreFiles";
const char* const kWalkSkipBinaryKey = "/AddFolder/SkipBinaryFiles";

// In the order of the file, after the program's name and version.
const std::vector<Setting>& Settings()
{
    using C = MyFileConfig;
    static const std::vector<Setting> settings = {
        Flag("/Look/Main/Maximized", &C::MainMaximized, false),
        Number("/Look/Main/Resolution/Width", &C::MainResolutionWidth, -1, true),
        Number("/Look/Main/Resolution/Height", &C::MainResolutionHeight, -1, true),
        Number("/Look/Main/Position/X", &C::MainPositionX, -1, true),
        Number("/Look/Main/Position/Y", &C::MainPositionY, -1, true),
        Number("/Look/Main/ExampleWindow/FirstColumn/Width", &C::FirstColumnWidth, -1),
        Number("/Look/Main/ExampleWindow/SecondColumn/Width", &C::SecondColumnWidth, -1),
        Number("/Preferences/ExampleWindow/WhatToLoad", &C::WhatToLoad, 0),
        Number("/Preferences/ExampleWindow/LoadLinesCount", &C::LoadLinesCount, 20),
        Text("/Preferences/CommandLine/LastCommand", &C::LastCommand, "[T]"),
        Flag("/Preferences/ExampleWindow/RefreshAutomatically", &C::RefreshAutomatically, true),
        Flag("/Preferences/KeepBackupFiles", &C::KeepBackupFiles, true),
        Flag("/Preferences/DeleteBackupFilesAfterProgramExit", &C::DeleteBackupFilesAfterProgramExit, false),
        Flag("/Preferences/KeepLines", &C::KeepLines, true),
        Number("/Look/PreferencesDialog/Resolution/Width", &C::PreferencesDialogResolutionWidth, -1),
        Number("/Look/PreferencesDialog/Position/X", &C::PreferencesDialogPositionX, -1),
        Number("/Look/PreferencesDialog/Position/Y", &C::PreferencesDialogPositionY, -1),
        // Added later: appended, so that every older key keeps its place.
        Flag("/Preferences/AskBeforeRewriting", &C::AskBeforeRewriting, true),
        Number("/Preferences/Characters", &C::CharacterMode, 0),
        Text("/FileDialogs/LastFolder", &C::LastFolder, ""),
        Text("/Preferences/CommandLine/History", &C::CommandHistory, ""),
        Text("/FileDialogs/RecentFiles", &C::RecentFiles, ""),
        Flag(kWalkSubfoldersKey, &C::WalkSubfolders, true),
        Text(kWalkIncludeKey, &C::WalkInclude, ""),
        Text(kWalkExcludeKey, &C::WalkExclude, ""),
        Flag(kWalkHiddenKey, &C::WalkHidden, false),
        Flag(kWalkIgnoreFilesKey, &C::WalkIgnoreFiles, true),
        Flag(kWalkSkipBinaryKey, &C::WalkSkipBinary, true),
        Flag("/Look/Main/ExampleWindow/ChangedLinesOnly", &C::ChangedLinesOnly, false),
    };
    return settings;
}

// A typed read leaves the value as it is when the key is absent. Numbers are
// read wide and cut to int: wx asserts on a stored number beyond int.
template <typename Value>
void ReadInto(wxFileConfig& config, const char* key, Value& value)
{
    config.Read(key, &value);
}

void ReadInto(wxFileConfig& config, const char* key, int& value)
{
    wxString text;
    long long number = 0;
    if (config.Read(key, &text) && text.ToLongLong(&number))
        value = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

template <typename Value>
Value DefaultOf(Value MyFileConfig::*member)
{
    for (const Setting& setting : Settings()) {
        const auto* candidate = std::get_if<Value MyFileConfig::*>(&setting.member);
        if (candidate && *candidate == member)
            return std::get<Value>(setting.byDefault);
    }
    return Value();
}

}  // namespace

MyFileConfig::MyFileConfig(const wxString& appName) : MyFileConfig(OpenUserConfig(appName)) {}

MyFileConfig::MyFileConfig(wxFileConfig* config) : fileConfig(config)
{
    // A stored command is the user's own text: "$HOME" in it must come back
    // as "$HOME", not as the value of the variable.
    fileConfig->SetExpandEnvVars(false);
    wxConfigBase::Set(fileConfig.get());
    try {
        ReadAll();
    } catch (...) {  // out of memory: no destructor will release the configuration
        wxConfigBase::Set(nullptr);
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
    if (wxConfigBase::Get(false) == fileConfig.get())
        wxConfigBase::Set(nullptr);
    fileConfig.reset();  // writes the per-user file
}

void MyFileConfig::Save()
{
    try {
        WriteAll();
    } catch (const ErrorProcessing&) {
        return;
    }
    fileConfig->Flush();
}

wxString MyFileConfig::StoredLastFolder(const wxString& appName)
{
    const wxString path = LocalFilePath(appName);
    if (!wxFileName::FileExists(path))
        return wxString();
    wxFileConfig file(appName, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    file.SetExpandEnvVars(false);
    return file.Read("/FileDialogs/LastFolder", wxString());
}

FolderWalkChoice MyFileConfig::WalkChoice() const
{
    FolderWalkChoice choice;
    choice.subfolders = WalkSubfolders;
    choice.include = WalkInclude;
    choice.exclude = WalkExclude;
    choice.hidden = WalkHidden;
    choice.ignoreFiles = WalkIgnoreFiles;
    choice.skipBinary = WalkSkipBinary;
    return choice;
}

void MyFileConfig::SetWalkChoice(const FolderWalkChoice& choice)
{
    WalkSubfolders = choice.subfolders;
    WalkInclude = choice.include;
    WalkExclude = choice.exclude;
    WalkHidden = choice.hidden;
    WalkIgnoreFiles = choice.ignoreFiles;
    WalkSkipBinary = choice.skipBinary;
}

FolderWalkChoice MyFileConfig::StoredWalkChoice(const wxString& appName)
{
    FolderWalkChoice choice;
    choice.subfolders = DefaultOf(&MyFileConfig::WalkSubfolders);
    choice.include = DefaultOf(&MyFileConfig::WalkInclude);
    choice.exclude = DefaultOf(&MyFileConfig::WalkExclude);
    choice.hidden = DefaultOf(&MyFileConfig::WalkHidden);
    choice.ignoreFiles = DefaultOf(&MyFileConfig::WalkIgnoreFiles);
    choice.skipBinary = DefaultOf(&MyFileConfig::WalkSkipBinary);
    const wxString path = LocalFilePath(appName);
    if (!wxFileName::FileExists(path))
        return choice;
    wxFileConfig file(appName, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    file.SetExpandEnvVars(false);
    file.Read(kWalkSubfoldersKey, &choice.subfolders);
    file.Read(kWalkIncludeKey, &choice.include);
    file.Read(kWalkExcludeKey, &choice.exclude);
    file.Read(kWalkHiddenKey, &choice.hidden);
    file.Read(kWalkIgnoreFilesKey, &choice.ignoreFiles);
    file.Read(kWalkSkipBinaryKey, &choice.skipBinary);
    return choice;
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
                                         bool& keepLines, bool& deleteBackupFilesAfterProgramExit,
                                         bool& charactersAsBytes)
{
    charactersAsBytes = DefaultOf(&MyFileConfig::CharacterMode) == 1;
    whatToLoad = DefaultOf(&MyFileConfig::WhatToLoad);
    linesCount = DefaultOf(&MyFileConfig::LoadLinesCount);
    refreshAutomatically = DefaultOf(&MyFileConfig::RefreshAutomatically);
    keepBackupFiles = DefaultOf(&MyFileConfig::KeepBackupFiles);
    keepLines = DefaultOf(&MyFileConfig::KeepLines);
    deleteBackupFilesAfterProgramExit = DefaultOf(&MyFileConfig::DeleteBackupFilesAfterProgramExit);
}

bool MyFileConfig::DefaultAskBeforeRewriting()
{
    return DefaultOf(&MyFileConfig::AskBeforeRewriting);
}

void MyFileConfig::SetDefaults()
{
    for (const Setting& setting : Settings()) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(this->*member)>;
                this->*member = std::get<Value>(setting.byDefault);
            },
            setting.member);
    }
}

// A typed read leaves the member as it is when the key is absent.
void MyFileConfig::ReadAll()
{
    SetDefaults();
    for (const Setting& setting : Settings())
        std::visit([&](auto member) { ReadInto(*fileConfig, setting.key, this->*member); }, setting.member);
    FitGeometryToDisplays();
}

// A stored geometry from another set of monitors (one since removed, or a
// damaged value) must not open the window out of sight or too large.
void MyFileConfig::FitGeometryToDisplays()
{
    const WindowPlacement fitted = FitToDisplays(
        {wxPoint(MainPositionX, MainPositionY), wxSize(MainResolutionWidth, MainResolutionHeight)},
        CurrentDisplays());
    MainPositionX = fitted.position.x;
    MainPositionY = fitted.position.y;
    MainResolutionWidth = fitted.size.x;
    MainResolutionHeight = fitted.size.y;
}

void MyFileConfig::WriteAll()
{
    wxFileConfig& config = *fileConfig;
    WriteOrThrow(config, "/ProgramName", wxString(program::Name));
    WriteOrThrow(config, "/ProgramVersion", wxString(program::Version));
    for (const Setting& setting : Settings()) {
        if (setting.normalWindowOnly && MainMaximized)
            continue;
        std::visit([&](auto member) { WriteOrThrow(config, setting.key, this->*member); }, setting.member);
    }
}
