#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/file_system.h"

// A file as the system knows it, whatever it is called: its device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
    bool operator<(const FileIdentity& other) const
    {
        return std::make_pair(device, inode) < std::make_pair(other.device, other.inode);
    }
};

inline FileIdentity IdentityOf(const struct stat& info)
{
    return FileIdentity{info.st_dev, info.st_ino};
}

// The identity of the file that `path` names, links followed; false when it
// names nothing.
bool IdentityOfPath(FileSystem& system, const std::string& path, FileIdentity& identity);

// Files met so far, each with the path it was first met by.
class FileIdentities {
public:
    // The path that first named `identity`, or null.
    const std::string* Find(const FileIdentity& identity) const;
    // Notes `identity` as named by `path` unless it is known already.
    void Add(const FileIdentity& identity, const std::string& path);

private:
    std::map<FileIdentity, std::string> firstPaths;
};

// For each of `paths`, in order: the earlier path that names the same file
// (device and inode, links followed), or an empty string when it is the
// first to name it. A path that names nothing is the same only as the very
// same bytes.
std::vector<std::string> EarlierNamesOf(const std::vector<std::string>& paths,
                                        FileSystem& system = RealFileSystem());

// The warning for a path naming a file that an earlier path named already.
std::string RepeatedFileText(const std::string& path, const std::string& firstPath);
