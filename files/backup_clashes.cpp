/*
 * Finds the clashes in two passes over the selected paths. The first works out where each path
 * leads and enters it in two maps, one by folder and name, one by file identity. The second looks
 * up each file's backup in them, by name first and then by identity, and writes the refusals for
 * both sides. A path whose place is unknown takes no part in either pass.
 */
#include "files/backup_clashes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <utility>

#include "files/file_identity.h"
#include "files/in_place_rewrite.h"
#include "files/path_text.h"

namespace {

// Where a selected path leads: its folder's identity and its name there,
// and the file itself when there is one.
struct Place {
    bool known = false;
    FileIdentity folder;
    std::string name;
    bool exists = false;
    FileIdentity identity;
    std::string backup;  // the backup's path, spelled as the rewrite spells it
};

class Places {
public:
    explicit Places(FileSystem& system) : system(system) {}

    // Where the place cannot be told (even for lack of memory) it is
    // unknown, and clashes with nothing.
    Place Of(const std::string& path)
    {
        try {
            return Find(path);
        } catch (...) {
            return Place();
        }
    }

    // The identity of what the backup name holds now, if anything.
    bool BackupIdentity(const Place& place, FileIdentity& identity)
    {
        try {
            return IdentityOfPath(system, place.backup, identity);
        } catch (...) {
            return false;
        }
    }

private:
    Place Find(const std::string& path)
    {
        Place place;
        std::string file = path;
        struct stat info;
        // Only a link is resolved. A path that doesn't exist keeps its own spelling and can still
        // clash by name.
        if (system.StatAt(AT_FDCWD, path.c_str(), info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode) &&
            !system.Resolve(path, file))
            return place;
        if (!FolderOf(DirectoryPart(file), place.folder))
            return place;
        place.known = true;
        place.name = NamePart(file);
        place.exists = IdentityOfPath(system, file, place.identity);
        place.backup = BackupPathFor(file);
        return place;
    }

    bool FolderOf(const std::string& directory, FileIdentity& identity)
    {
        // Failed lookups are remembered too, so many files in one folder cost a single look at it.
        const auto found = folders.find(directory);
        if (found != folders.end()) {
            identity = found->second.second;
            return found->second.first;
        }
        const bool known = IdentityOfPath(system, directory.empty() ? "." : directory, identity);
        folders[directory] = {known, identity};
        return known;
    }

    FileSystem& system;
    std::map<std::string, std::pair<bool, FileIdentity>> folders;
};

}  // namespace

std::vector<std::string> BackupClashesOf(const std::vector<std::string>& paths, FileSystem& system)
{
    Places places(system);
    std::vector<Place> found;
    std::map<std::pair<FileIdentity, std::string>, std::size_t> byName;
    std::map<FileIdentity, std::size_t> byIdentity;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        found.push_back(places.Of(paths[index]));
        const Place& place = found.back();
        if (!place.known)
            continue;
        // emplace keeps the first entry, so of paths that lead to the same place the earliest is
        // the one named in warnings.
        byName.emplace(std::make_pair(place.folder, place.name), index);
        if (place.exists)
            byIdentity.emplace(place.identity, index);
    }
    std::vector<std::string> clashes(paths.size());
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const Place& place = found[index];
        if (!place.known)
            continue;
        // An index past the end stands for no clash.
        std::size_t backup = paths.size();
        const auto named = byName.find({place.folder, place.name + ".bak"});
        FileIdentity identity;
        if (named != byName.end()) {
            backup = named->second;
        } else if (places.BackupIdentity(place, identity)) {
            const auto same = byIdentity.find(identity);
            // A backup name that is a hard link to the file itself doesn't count as another
            // selected file.
            if (same != byIdentity.end() && !(place.exists && same->first == place.identity))
                backup = same->second;
        }
        if (backup == paths.size() || backup == index)
            continue;
        // The first refusal stays. With a, a.bak and a.bak.bak selected, a.bak is refused as the
        // backup of a, and its own taken backup name doesn't replace that text.
        if (clashes[backup].empty())
            clashes[backup] = IsBackupOfText(paths[backup], paths[index]);
        // A selected backup that doesn't exist takes no name: it is refused itself, but the file
        // it would belong to may still be rewritten.
        if (clashes[index].empty() && found[backup].exists)
            clashes[index] = BackupNameTakenText(paths[index], paths[backup]);
    }
    return clashes;
}

std::string IsBackupOfText(const std::string& path, const std::string& filePath)
{
    return "The file \"" + path + "\" is the backup of \"" + filePath + "\" in this run; it is left alone.";
}

std::string BackupNameTakenText(const std::string& path, const std::string& backupPath)
{
    return "The backup name of \"" + path + "\" is taken by \"" + backupPath + "\" in this run; it is left alone.";
}
