#pragma once

#include <memory>

class wxFileConfig;
class wxHtmlHelpController;

// The help viewer's own settings (its window, fonts, bookmarks) live in a file
// of their own, lnwright-help.conf beside lnwright.conf: the program's
// configuration holds only the program's keys.
std::unique_ptr<wxFileConfig> MakeHelpViewerConfig();

// Gives the controller that configuration and, until the user sized the
// viewer, a first size wide enough for the manual's tables (within the screen).
void SetUpHelpViewer(wxHtmlHelpController& controller, wxFileConfig& config);
