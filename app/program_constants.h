#pragma once

// Names and files the whole program agrees on.
namespace program {

inline constexpr const char* Name = "Linewright";
inline constexpr const char* Version = "0.01";
inline constexpr const char* HelpFile = "lnw.chm";
inline constexpr const char* ConfigName = "lnwright";

// The resources, relative to the working directory, in the order they are loaded.
inline constexpr const char* StartScreenResource = "data/dialogs/start_screen.xrc";
inline constexpr const char* MainPanelResource = "data/main_panel.xrc";
inline constexpr const char* PreferencesResource = "data/dialogs/preferences.xrc";

}  // namespace program
