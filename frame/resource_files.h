#pragma once

// The files the windows are made from and the manual they show.
namespace program {

// The XRC resources, relative to the folder found to hold them, in the order
// start-up loads them.
inline constexpr const char* StartScreenResource = "data/dialogs/start_screen.xrc";
inline constexpr const char* MainPanelResource = "data/main_panel.xrc";
inline constexpr const char* PreferencesResource = "data/dialogs/preferences.xrc";
inline constexpr const char* ProcessingProgressResource = "data/dialogs/processing_progress.xrc";
inline constexpr const char* AddFolderResource = "data/dialogs/add_folder.xrc";
inline constexpr const char* WalkProgressResource = "data/dialogs/walk_progress.xrc";

inline constexpr const char* HelpFile = "lnw.chm";
// What the help controller opens for HelpFile: the manual as a zipped help book.
inline constexpr const char* HelpBook = "lnw.htb";

}  // namespace program
