#pragma once

class wxHtmlHelpController;
class wxWindow;

// True when the help controller holds the manual. Otherwise the user is told
// where it was looked for (a message over parent), instead of an empty viewer.
bool ManualAvailable(wxHtmlHelpController& help, wxWindow* parent);
