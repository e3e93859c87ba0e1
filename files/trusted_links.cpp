#include "files/trusted_links.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "files/file_descriptor.h"
#include "files/file_identity.h"
#include "files/path_text.h"
#include "files/regular_file.h"

namespace {

// As the system allows before it gives up with ELOOP.
constexpr int kMostLinks = 40;

// "nobody (65534)", or the number alone for a user without a name.
std::string UserText(uid_t user)
{
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(4096);
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return std::string(found->pw_name) + " (" + std::to_string(user) + ")";
    return std::to_string(user);
}

// A folder reached by the walk, held open without being readable, and its name.
struct Folder {
    FileDescriptor fd;
    std::string path;
};

// Where a walk ended: the entry `name` of `folder`, which need not exist.
struct Place {
    Folder folder;
    std::string name;
};

enum class Walked { Reached, Unreachable, Refused };

FileDescriptor OpenFolder(int at, const char* name)
{
    return FileDescriptor(openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::string Joined(const std::string& folder, const std::string& name)
{
    if (name == ".")
        return folder;
    if (name == "..")
        return DirectoryPart(folder).empty() ? folder : DirectoryPart(folder);
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > from)
            parts.push_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    if (parts.empty())
        parts.push_back(".");
    return parts;
}

// The text of the link `name` in `folder`, read while it is still the link
// that `entry` describes.
bool ReadLink(int folder, const std::string& name, const struct stat& entry, std::string& text)
{
    std::vector<char> buffer(static_cast<std::size_t>(entry.st_size) + 2);
    const ssize_t length = readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    struct stat again;
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size() ||
        fstatat(folder, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0 || IdentityOf(again) != IdentityOf(entry) ||
        again.st_uid != entry.st_uid)
        return false;
    text.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

Walked Walk(const Folder& from, const std::string& path, int& links, Place& place, std::string& reason);

// Follows the link `name` of `at` (described by `entry`) where it may be
// followed; `target` is where it leads.
Walked FollowLink(const Folder& at, const std::string& name, const struct stat& entry, int& links, Place& target,
                  std::string& reason)
{
    std::string text;
    if (++links > kMostLinks || !ReadLink(at.fd.Get(), name, entry, text))
        return Walked::Unreachable;
    const Walked walked = Walk(at, text, links, target, reason);
    if (walked == Walked::Refused)
        return walked;
    struct stat folder, leadsTo;
    const bool reached = walked == Walked::Reached &&
                         fstatat(target.folder.fd.Get(), target.name.c_str(), &leadsTo, AT_SYMLINK_NOFOLLOW) == 0;
    if (fstat(at.fd.Get(), &folder) != 0)
        return Walked::Unreachable;
    if (!MayFollowLink(geteuid(), folder, entry, reached ? &leadsTo : nullptr, Joined(at.path, name), reason))
        return Walked::Refused;
    return walked;
}

// Goes on into the folder `name` of `at`, which must still be what `expected` describes.
bool Enter(Folder& at, int folder, const std::string& folderPath, const std::string& name,
           const struct stat& expected)
{
    FileDescriptor entered = OpenFolder(folder, name.c_str());
    struct stat info;
    if (!entered.IsOpen() || fstat(entered.Get(), &info) != 0 || IdentityOf(info) != IdentityOf(expected))
        return false;
    at.fd = std::move(entered);
    at.path = Joined(folderPath, name);
    return true;
}

// Resolves `path` from `from` one component at a time, as the system would,
// but with every link checked before it is followed. The last component is
// followed too.
Walked Walk(const Folder& from, const std::string& path, int& links, Place& place, std::string& reason)
{
    Folder at;
    if (!path.empty() && path[0] == '/')
        at = {OpenFolder(AT_FDCWD, "/"), "/"};
    else
        at = {FileDescriptor(fcntl(from.fd.Get(), F_DUPFD_CLOEXEC, 0)), from.path};
    if (!at.fd.IsOpen())
        return Walked::Unreachable;
    const std::vector<std::string> parts = Components(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool last = i + 1 == parts.size();
        struct stat entry;
        if (last && (part == "." || part == "..")) {
            place = {std::move(at), part};
            return Walked::Reached;
        }
        if (part == ".")
            continue;
        if (part == "..") {
            if (fstatat(at.fd.Get(), "..", &entry, 0) != 0 || !Enter(at, at.fd.Get(), at.path, "..", entry))
                return Walked::Unreachable;
            continue;
        }
        if (fstatat(at.fd.Get(), part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!last)
                return Walked::Unreachable;
            place = {std::move(at), part};  // names nothing: the open that follows says so
            return Walked::Reached;
        }
        if (S_ISLNK(entry.st_mode)) {
            Place target;
            const Walked walked = FollowLink(at, part, entry, links, target, reason);
            if (walked != Walked::Reached)
                return walked;
            if (last) {
                place = std::move(target);
                return Walked::Reached;
            }
            struct stat leadsTo;
            if (fstatat(target.folder.fd.Get(), target.name.c_str(), &leadsTo, AT_SYMLINK_NOFOLLOW) != 0 ||
                !Enter(at, target.folder.fd.Get(), target.folder.path, target.name, leadsTo))
                return Walked::Unreachable;
        } else if (last) {
            place = {std::move(at), part};
            return Walked::Reached;
        } else if (!Enter(at, at.fd.Get(), at.path, part, entry)) {
            return Walked::Unreachable;
        }
    }
    return Walked::Unreachable;  // not reached: the last component returns
}

}  // namespace

bool MayFollowLink(uid_t follower, const struct stat& folder, const struct stat& link, const struct stat* target,
                   const std::string& linkPath, std::string& reason)
{
    const std::string theLink = "The symbolic link " + linkPath;
    const bool sticky = (folder.st_mode & S_ISVTX) != 0;
    const bool everyone = (folder.st_mode & S_IWOTH) != 0;
    const bool group = (folder.st_mode & S_IWGRP) != 0 && folder.st_gid != 0;
    if (sticky && everyone && link.st_uid != follower && link.st_uid != folder.st_uid) {
        reason = theLink + " lies in a folder that everyone may write, and neither root nor the folder's owner owns it";
        return false;
    }
    if (!sticky && (everyone || group)) {
        reason = theLink + " lies in a folder that " + (everyone ? "everyone" : "a group of users") + " may change";
        return false;
    }
    // Who else may replace the link: the folder's owner, and under the
    // sticky bit the link's owner.
    std::vector<uid_t> others;
    if (folder.st_uid != follower)
        others.push_back(folder.st_uid);
    if (sticky && (everyone || group) && link.st_uid != follower && link.st_uid != folder.st_uid)
        others.push_back(link.st_uid);
    for (uid_t other : others) {
        if (!target || target->st_uid != other) {
            reason = theLink + " lies in a folder that user " + UserText(other) +
                     " may change, and leads to a file that user does not own";
            return false;
        }
    }
    return true;
}

namespace {

// The folder of the last path this thread found trusted, by the text
// before its last name and the working folder it was taken from, and the
// folder it led to. A later path with the same folder text from the same
// working folder that names a plain entry of that same folder needs no walk:
// whatever its links are now, they lead where trusted ones led.
struct TrustedFolder {
    FileIdentity workingFolder;
    std::string text;
    FileIdentity reached;
};

thread_local TrustedFolder lastTrusted;

// The text of `path` up to its last slash: "" for a name alone.
std::string FolderText(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool FollowsOnlyTrustedLinks(const std::string& path, int directory, const std::string& name, std::string& reason)
{
    if (geteuid() != 0)
        return true;
    struct stat working, entry, opened;
    const bool plainEntry = stat(".", &working) == 0 && lstat(path.c_str(), &entry) == 0 && !S_ISLNK(entry.st_mode) &&
                            NamePart(path) == name;
    const bool known = plainEntry && fstat(directory, &opened) == 0 && lastTrusted.reached == IdentityOf(opened) &&
                       lastTrusted.workingFolder == IdentityOf(working) && lastTrusted.text == FolderText(path);
    if (known)
        return true;
    const Folder start{OpenFolder(AT_FDCWD, "."), CurrentDirectory()};
    Place place;
    int links = 0;
    const Walked walked = start.fd.IsOpen() ? Walk(start, path, links, place, reason) : Walked::Unreachable;
    if (walked == Walked::Refused)
        return false;
    struct stat reached;
    if (walked == Walked::Unreachable || place.name != name || fstat(place.folder.fd.Get(), &reached) != 0 ||
        fstat(directory, &opened) != 0 || IdentityOf(reached) != IdentityOf(opened)) {
        reason = kNameChanged;
        return false;
    }
    if (plainEntry)
        lastTrusted = {IdentityOf(working), FolderText(path), IdentityOf(reached)};
    return true;
}
