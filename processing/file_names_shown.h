#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// How the open files are named where the user sees them.

// The main window's title for the current file: "name - folder - Linewright",
// or the program's name alone without one.
wxString WindowTitle(const wxString& path);

// The tab labels of files in page order: each file's name, and for files of
// the same name as another, its folder's name too ("notes.txt (a)"), or the
// whole folder when that is also the same.
wxArrayString TabLabels(const wxArrayString& paths);
