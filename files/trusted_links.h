#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// Which symbolic links root follows to a file it is to rewrite. Whoever may
// replace a link chooses the file it leads to, so a link is followed only
// where that cannot send root to a file of somebody else's choosing:
// - as the kernel's protected_symlinks does, a link in a sticky folder that
//   everyone may write only when the follower or the folder's owner owns it;
// - a link in a folder that another user may change (its owner, or with the
//   sticky bit the link's owner) only when that user also owns the file the
//   link leads to;
// - no link in a folder without the sticky bit that a group or everyone may
//   write, since any of them may replace it.

// Whether `follower` may follow the link `link`, found in the folder
// `folder`, to `target` (null when it leads nowhere). When not, `reason`
// says why, naming the link by `linkPath`.
bool MayFollowLink(uid_t follower, const struct stat& folder, const struct stat& link, const struct stat* target,
                   const std::string& linkPath, std::string& reason);

// When the process runs as root: walks `path` component by component
// without letting the system follow any link, follows each link met on the
// way only where MayFollowLink allows it, and checks that the walk ends at
// the entry `name` of the open folder `directory`, the one the caller is
// about to rewrite. False with `reason` when a link is refused or the walk
// ends elsewhere (the names changed meanwhile). Other users: true at once.
bool FollowsOnlyTrustedLinks(const std::string& path, int directory, const std::string& name, std::string& reason);
