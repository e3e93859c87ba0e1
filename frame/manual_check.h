#pragma once

class wxHtmlHelpController;
class wxWindow;

// True when the help controller holds the manual. Otherwise the user is told
// where it was looked for (a message over parent), instead of an empty viewer.
bool ManualAvailable(wxHtmlHelpController& help, wxWindow* parent);

// Shows the manual's contents. A viewer that was not open yet opens centred
// on `over` (within its screen), and closes with Esc and Ctrl+W.
void ShowManualContents(wxHtmlHelpController& help, wxWindow* over);
