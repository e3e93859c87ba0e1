#pragma once

#include <cstddef>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

// What to do with the files of a run whose backup name is taken already.
enum class OldBackupsAnswer { DeleteOldBackups, LeaveFilesOut, Cancel };

// The question's text: how many of the `total` files have a backup already,
// and which (the first ten, then how many more).
wxString OldBackupsQuestion(const wxArrayString& files, std::size_t total);

// Asks it before a run: delete those old backups first, leave the files out
// (offered only while other files remain), or cancel.
OldBackupsAnswer AskAboutOldBackups(wxWindow* parent, const wxArrayString& files, std::size_t total);
