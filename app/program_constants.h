#pragma once

// Names and files the whole program agrees on.
namespace program {

inline constexpr const char* Name = "Linewright";
inline constexpr const char* Version = "0.01";
inline constexpr const char* HelpFile = "lnw.chm";
// What the help controller opens for HelpFile: the manual as a zipped help book.
inline constexpr const char* HelpBook = "lnw.htb";
inline constexpr const char* ConfigName = "lnwright";
// The folder under <prefix>/share that an installation keeps data/ and the manual in.
inline constexpr const char* DataFolderName = "linewright";

// The resources, relative to the folder found to hold them, in the order they are loaded.
inline constexpr const char* StartScreenResource = "data/dialogs/start_screen.xrc";
inline constexpr const char* MainPanelResource = "data/main_panel.xrc";
inline constexpr const char* PreferencesResource = "data/dialogs/preferences.xrc";

}  // namespace program
