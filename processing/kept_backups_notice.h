#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// What the window says as it closes when backups made in this session are
// still kept: how many and in which folders, and how to put a file back.
// `backups` are the paths of the backups that still exist; empty when none.
//   "3 backups of this session are kept in /home/me/notes.\n\n..."
//   "5 backups of this session are kept in 2 folders:\n/a (3)\n/b (2)\n\n..."
wxString KeptBackupsNotice(const wxArrayString& backups);
