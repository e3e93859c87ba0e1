/*
 * Carries owner, group and extended attributes from one open file to another, through their
 * descriptors. The owner is set first and the attributes follow, with Fetch supplying the name
 * list and then each value. Failures along the way are dropped, so the caller is not told what was
 * left out.
 */
#include "files/file_attributes.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

void CopyOwner(FileSystem& system, int target, const struct stat& original)
{
    if (original.st_uid == geteuid() && original.st_gid == getegid())
        return;
    // Without privilege the owner cannot be given away, yet a group the user belongs to may still
    // be set; uid -1 leaves the owner as it is.
    if (system.ChangeOwner(target, original.st_uid, original.st_gid) != 0)
        (void)system.ChangeOwner(target, static_cast<uid_t>(-1), original.st_gid);
}

// The bytes of a list or value whose size the system tells first.
template <typename Call>
bool Fetch(Call fetch, std::vector<char>& bytes)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = fetch(nullptr, 0);
        if (size < 0)
            return false;
        bytes.resize(static_cast<std::size_t>(size));
        // A call with size 0 would only ask for the size again, so an empty value skips the second
        // call.
        const ssize_t got = size == 0 ? 0 : fetch(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)  // on ERANGE it grew in between: ask again
            return false;
    }
    return false;
}

void CopyAttributes(FileSystem& system, int source, int target)
{
    std::vector<char> names;
    if (!Fetch([&](char* buffer, std::size_t size) { return system.ListAttributes(source, buffer, size); }, names))
        return;
    // The names lie end to end, each closed by a NUL. For "a" and "bc" that is 5 bytes, 6 with
    // this one: the loop visits 0 and 2 and stops at 5. An empty list becomes a single NUL and
    // gives no round.
    names.push_back('\0');
    std::vector<char> value;
    for (std::size_t at = 0; at + 1 < names.size(); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        if (Fetch([&](char* buffer, std::size_t size) { return system.GetAttribute(source, name, buffer, size); },
                  value))
            (void)system.SetAttribute(target, name, value.data(), value.size());
    }
}

}  // namespace

void CopyOwnerAndAttributes(FileSystem& system, int source, int target, const struct stat& original)
{
    CopyOwner(system, target, original);
    CopyAttributes(system, source, target);
}
