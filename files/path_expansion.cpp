/*
 * Turns a list of paths into a list of files in two passes: the first tells folders from the rest
 * and notes existing non-folders with the walk, the second fills the output in the given order,
 * walking each folder as it comes to it.
 */
#include "files/path_expansion.h"

#include <sys/stat.h>

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ExpandFolders(const std::vector<std::string>& paths, FolderWalk& walk, const FolderWalk::Problem& problem,
                   std::vector<std::string>& files, std::vector<bool>* walked)
{
    std::vector<bool> folders;
    for (const std::string& path : paths) {
        struct stat info;
        const bool exists = stat(path.c_str(), &info) == 0;
        folders.push_back(exists && S_ISDIR(info.st_mode));
        // Given a folder d and then d/a, d/a is noted before d is walked, so it is listed once, at
        // its own place.
        if (exists && !folders.back())
            walk.Take(IdentityOf(info));
    }
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (!folders[index]) {
            files.push_back(paths[index]);
            if (walked)
                walked->push_back(false);
            continue;
        }
        const FolderWalk::Result result = walk.Walk(
            paths[index],
            [&files, walked](const WalkedFile& file) {
                files.push_back(file.path);
                if (walked)
                    walked->push_back(true);
            },
            problem);
        if (result == FolderWalk::Result::Cancelled)
            return false;
    }
    return true;
}
