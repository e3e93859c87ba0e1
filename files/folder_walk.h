#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "files/file_identity.h"
#include "files/ignore_rules.h"

// How a chosen folder is walked for files. Shared by the window's Add
// folder and lnw -r.
struct WalkRules {
    bool recursive = true;  // into subfolders, else the folder's own files only
    // Patterns in .gitignore syntax (`*.txt`, `docs/*.md`, `/top.txt`): a
    // file is taken when one matches it; none at all takes every file. A
    // pattern without '/' matches a name at any depth, one with '/' a path
    // from the chosen folder.
    std::vector<std::string> include;
    // Patterns in the same syntax for files and folders to leave out (a
    // folder left out is not entered; `build/` names folders only).
    std::vector<std::string> exclude;
    bool hidden = false;       // take names starting with '.' (a .git folder never)
    bool ignoreFiles = true;   // leave out what .gitignore, .ignore and .git/info/exclude ignore
    bool binary = false;       // take files with a NUL byte in their first 8 KiB too
    bool otherFileSystems = false;  // enter folders mounted from another file system
};

// What a walk met so far.
struct WalkCounts {
    std::size_t folders = 0;  // folders read
    std::size_t files = 0;    // files taken
    std::size_t ignored = 0;  // files and folders left out by ignore files
    std::size_t excluded = 0;  // left out by the exclude patterns or not matched by the include ones
    std::size_t hidden = 0;
    std::size_t binary = 0;
    std::size_t repeats = 0;  // files met under another name (a hard link, a link to a file inside)
    std::size_t linkedFolders = 0;  // links to folders, never followed
    std::size_t otherFileSystems = 0;  // folders on other file systems, not entered
    std::size_t special = 0;  // FIFOs, devices, sockets and dangling links
    std::size_t problems = 0;  // folders and files that could not be read
};

// One file taken.
struct WalkedFile {
    // The chosen folder as it was given, '/', then the path inside it.
    std::string path;
    FileIdentity identity;
};

// Walks chosen folders one after the other, each in path order (the names
// of a folder in byte order, a subfolder's files at its place among them),
// and hands on the regular files its rules take, each file once. A link to
// a file outside the chosen folder is taken (as the file it names); one to
// a file inside it is not, so that a file goes by its own name (a patch
// applies to it, not to a link); links to folders are not followed. A
// walk reads folders on threads of its own, one for each processor it may
// run on, and hands on what they find in path order. May run on a worker
// thread: Counts and the cancel flag may be used from any thread; the
// callbacks run on the thread that called Walk.
class FolderWalk {
public:
    using FileFound = std::function<void(const WalkedFile& file)>;
    // A folder or file that could not be read, with the system's reason.
    using Problem = std::function<void(const std::string& path, const std::string& reason)>;

    enum class Result { Done, Cancelled, Unreadable };

    // `cancel`, when given, ends a walk soon after it is set.
    explicit FolderWalk(const WalkRules& rules, const std::atomic<bool>* cancel = nullptr);
    ~FolderWalk();
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // Walks `folder`; Unreadable (after `problem`) when it cannot be read
    // as a folder at all.
    Result Walk(const std::string& folder, const FileFound& found, const Problem& problem);

    // Notes a file taken by other means (given by name, say): false when it
    // was met before, which then counts as a repeat. A walk's own files are
    // noted by it.
    bool Take(const FileIdentity& identity);

    WalkCounts Counts() const;

private:
    struct Counters;
    class Pass;

    const WalkRules rules;
    const std::atomic<bool>* cancel;
    std::unique_ptr<Counters> counters;
    struct IdentityHash {
        std::size_t operator()(const FileIdentity& identity) const
        {
            return std::hash<unsigned long long>()(identity.inode) * 31 + identity.device;
        }
    };
    std::unordered_set<FileIdentity, IdentityHash> met;
};

// The bytes looked at to tell a binary file from a text file.
constexpr std::size_t kBinaryCheckSize = 8192;

// Whether `head`, a file's first bytes, holds a NUL byte (as grep and git decide).
bool LooksBinary(const char* head, std::size_t size);

// The one line that tells what a walk left out that the user may not
// expect: "Left out 2 binary files and 3 files reached twice." Empty when
// there was none of either.
std::string LeftOutText(const WalkCounts& counts);
