#pragma once

#include <sys/stat.h>

#include "files/file_system.h"

// Gives the new file `target` what the file it replaces (`source`, whose
// fstat is `original`) had, as far as the process may:
// - owner and group: kept where permitted (root; or a group the user is in);
//   otherwise the new file belongs to the user who rewrites it;
// - extended attributes, ACLs included: each is copied; one that the file
//   system or the process cannot set is left out (the permission bits below
//   still hold, so access is never wider than before);
// The permission bits are set apart, by the caller, once the content is
// written: a change of owner or a write by another user than root clears
// the set-user-ID and set-group-ID bits.
void CopyOwnerAndAttributes(FileSystem& system, int source, int target, const struct stat& original);
