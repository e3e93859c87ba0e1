/*
 * Recognises one file under several paths by its device and inode. EarlierNamesOf looks each path
 * up among the identities met so far before adding it, so a first name finds nothing and later
 * names find the first.
 */
#include "files/file_identity.h"

#include <fcntl.h>

#include <set>

bool IdentityOfPath(FileSystem& system, const std::string& path, FileIdentity& identity)
{
    struct stat info;
    // c_str() would end at an embedded NUL, and the system would be asked about a shorter,
    // different name.
    if (path.find('\0') != std::string::npos || system.StatAt(AT_FDCWD, path.c_str(), info, 0) != 0)
        return false;
    identity = IdentityOf(info);
    return true;
}

const std::string* FileIdentities::Find(const FileIdentity& identity) const
{
    const auto found = firstPaths.find(identity);
    return found == firstPaths.end() ? nullptr : &found->second;
}

void FileIdentities::Add(const FileIdentity& identity, const std::string& path)
{
    // emplace leaves an existing entry alone, which keeps the first path.
    firstPaths.emplace(identity, path);
}

std::vector<std::string> EarlierNamesOf(const std::vector<std::string>& paths, FileSystem& system)
{
    FileIdentities met;
    std::set<std::string> unknown;
    std::vector<std::string> earlier;
    earlier.reserve(paths.size());
    for (const std::string& path : paths) {
        FileIdentity identity;
        if (IdentityOfPath(system, path, identity)) {
            const std::string* first = met.Find(identity);
            earlier.push_back(first ? *first : std::string());
            met.Add(identity, path);
        } else {
            // insert tells whether the path is new: a missing "x" listed twice gives "" and then
            // "x".
            earlier.push_back(unknown.insert(path).second ? std::string() : path);
        }
    }
    return earlier;
}

std::string RepeatedFileText(const std::string& path, const std::string& firstPath)
{
    return "The file \"" + path + "\" is the same file as \"" + firstPath + "\"; it is rewritten only once.";
}
