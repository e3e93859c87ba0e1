#include "files/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "files/binary_files.h"
#include "files/file_descriptor.h"
#include "files/regular_file.h"

bool LooksBinary(const char* head, std::size_t size)
{
    return std::memchr(head, '\0', size) != nullptr;
}

struct FolderWalk::Counters {
    std::atomic<std::size_t> folders{0}, files{0}, ignored{0}, excluded{0}, hidden{0}, binary{0}, repeats{0},
        linkedFolders{0}, otherFileSystems{0}, special{0}, problems{0};
};

namespace {

const std::string kGitFolder = ".git";
const std::string kGitIgnore = ".gitignore";
const std::string kIgnore = ".ignore";

void Count(std::atomic<std::size_t>& counter)
{
    counter.fetch_add(1, std::memory_order_relaxed);
}

// The whole of a small file; false when it cannot be read.
bool ReadWhole(int directory, const char* name, std::string& text)
{
    FileDescriptor file(openat(directory, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info;
    if (!file.IsOpen() || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    text.clear();
    char block[16384];
    for (;;) {
        const ssize_t got = read(file.Get(), block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        text.append(block, static_cast<std::size_t>(got));
    }
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

// A name inside the folder `folder` as shown to the user.
std::string ShownChild(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& absolute)
{
    const std::size_t slash = absolute.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : absolute.substr(0, slash);
}

bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The folder holding a repository's own files (info/exclude): `.git`
// itself, or where a `.git` file ("gitdir: ...") points, or for a linked
// work tree the common folder its "commondir" names.
std::string GitCommonFolder(const std::string& top)
{
    std::string gitFolder = top + "/" + kGitFolder;
    std::string text;
    if (ReadWhole(AT_FDCWD, gitFolder.c_str(), text)) {
        static const std::string kPrefix = "gitdir: ";
        if (text.compare(0, kPrefix.size(), kPrefix) != 0)
            return {};
        std::string target = text.substr(kPrefix.size());
        while (!target.empty() && (target.back() == '\n' || target.back() == '\r'))
            target.pop_back();
        gitFolder = !target.empty() && target[0] == '/' ? target : top + "/" + target;
    }
    if (ReadWhole(AT_FDCWD, (gitFolder + "/commondir").c_str(), text)) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return !text.empty() && text[0] == '/' ? text : gitFolder + "/" + text;
    }
    return gitFolder;
}

struct Entry {
    std::string name;
    unsigned char type;
    ino_t inode;
};

// The entries of an open folder, in byte order of their names, without "." and "..".
bool ReadEntries(DIR* folder, std::vector<Entry>& entries)
{
    entries.clear();
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(folder);
        if (!entry)
            break;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        entries.push_back(Entry{name, entry->d_type, entry->d_ino});
    }
    if (errno != 0)
        return false;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

}  // namespace

// One walk of one chosen folder.
class FolderWalk::Pass {
public:
    Pass(FolderWalk& walk, const FileFound& found, const Problem& problem)
        : walk(walk), rules(walk.rules), counters(*walk.counters), found(found), problem(problem)
    {
    }

    Result Run(const std::string& folder)
    {
        FileDescriptor root(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info;
        if (!root.IsOpen() || fstat(root.Get(), &info) != 0) {
            Report(folder, errno);
            return Result::Unreadable;
        }
        rootDevice = folderDevice = info.st_dev;
        outputFolder = folder;
        while (outputFolder.size() > 1 && outputFolder.back() == '/')
            outputFolder.pop_back();
        char resolved[PATH_MAX];
        if (realpath(folder.c_str(), resolved))
            realRoot = resolved;
        if (rules.ignoreFiles)
            FindRepository(folder);
        ReadUserPatterns();
        ancestors.push_back(IdentityOf(info));
        const bool whole = WalkFolder(root.Release(), outputFolder, prefix);
        return whole ? Result::Done : Result::Cancelled;
    }

private:
    bool Cancelled() const { return walk.cancel && walk.cancel->load(std::memory_order_relaxed); }

    void Report(const std::string& path, int error)
    {
        Count(counters.problems);
        if (problem)
            problem(path, SystemReason(error));
    }

    // The rules of the repository that holds `folder`, if one does: the
    // ignore files of the folders above it up to the repository's top, and
    // .git/info/exclude. Paths are then matched from that top.
    void FindRepository(const std::string& folder)
    {
        char resolved[PATH_MAX];
        if (!realpath(folder.c_str(), resolved))
            return;
        const std::string absolute = resolved;
        std::string top = absolute;
        while (!Exists(top + "/" + kGitFolder)) {
            if (top == "/")
                return;
            top = ParentOf(top);
        }
        prefix = top == absolute ? "" : absolute.substr(top == "/" ? 1 : top.size() + 1);
        std::string text;
        const std::string common = GitCommonFolder(top);
        if (!common.empty() && ReadWhole(AT_FDCWD, (common + "/info/exclude").c_str(), text))
            AddList("", text);
        if (prefix.empty())
            return;
        // The folders from the top down to the chosen folder's parent.
        std::string base;
        for (;;) {
            AddIgnoreFilesOf(base.empty() ? top : ShownChild(top, base), base);
            const std::size_t slash = prefix.find('/', base.empty() ? 0 : base.size() + 1);
            if (slash == std::string::npos)
                break;
            base = prefix.substr(0, slash);
        }
    }

    void AddIgnoreFilesOf(const std::string& folderPath, const std::string& base)
    {
        std::string text;
        if (ReadWhole(AT_FDCWD, (folderPath + "/" + kGitIgnore).c_str(), text))
            AddList(base, text);
        if (ReadWhole(AT_FDCWD, (folderPath + "/" + kIgnore).c_str(), text))
            AddList(base, text);
    }

    void AddList(const std::string& base, const std::string& text)
    {
        parentLists.emplace_back(new PatternList{base, {}});
        parentLists.back()->AddLines(text);
        stack.Push(parentLists.back().get());
    }

    void ReadUserPatterns()
    {
        excludes.base = includes.base = prefix;
        for (const std::string& pattern : rules.exclude)
            excludes.AddLines(pattern);
        for (const std::string& pattern : rules.include)
            includes.AddLines(pattern);
    }

    // Pushes the folder's own ignore files; returns how many.
    int PushIgnoreFiles(int folder, const std::string& base, const std::vector<Entry>& entries,
                        std::vector<std::unique_ptr<PatternList>>& own)
    {
        int pushed = 0;
        for (const std::string* name : {&kGitIgnore, &kIgnore}) {
            const bool present = std::any_of(entries.begin(), entries.end(),
                                             [name](const Entry& entry) { return entry.name == *name; });
            std::string text;
            if (!present || !ReadWhole(folder, name->c_str(), text))
                continue;
            own.emplace_back(new PatternList{base, {}});
            own.back()->AddLines(text);
            stack.Push(own.back().get());
            ++pushed;
        }
        return pushed;
    }

    // Walks the open folder `fd` (taken over), shown as `shown`, at `base`
    // from the top of the rules; false when cancelled.
    bool WalkFolder(int fd, const std::string& shown, const std::string& base)
    {
        DIR* folder = fdopendir(fd);
        if (!folder) {
            Report(shown, errno);
            close(fd);
            return true;
        }
        std::unique_ptr<DIR, int (*)(DIR*)> owner(folder, closedir);
        std::vector<Entry> entries;
        if (!ReadEntries(folder, entries)) {
            Report(shown, errno);
            return true;
        }
        Count(counters.folders);
        std::vector<std::unique_ptr<PatternList>> own;
        const int pushed = rules.ignoreFiles ? PushIgnoreFiles(fd, base, entries, own) : 0;
        bool whole = true;
        for (const Entry& entry : entries) {
            if (Cancelled()) {
                whole = false;
                break;
            }
            if (!TakeEntry(fd, entry, shown, base)) {
                whole = false;
                break;
            }
        }
        for (int popped = 0; popped < pushed; ++popped)
            stack.Pop();
        return whole;
    }

    // Whether the rules leave out the path `path` (from the top).
    bool LeftOut(const std::string& path, bool isFolder)
    {
        if (JudgeByList(excludes, path, isFolder) == IgnoreVerdict::Ignored) {
            Count(counters.excluded);
            return true;
        }
        if (rules.ignoreFiles && stack.Judge(path, isFolder) == IgnoreVerdict::Ignored) {
            Count(counters.ignored);
            return true;
        }
        return false;
    }

    // False when cancelled.
    bool TakeEntry(int folder, const Entry& entry, const std::string& shown, const std::string& base)
    {
        if (entry.name == kGitFolder || (entry.name[0] == '.' && !rules.hidden)) {
            if (!rules.hidden)
                Count(counters.hidden);
            return true;
        }
        unsigned char type = entry.type;
        struct stat info;
        bool stated = false;
        if (type == DT_UNKNOWN) {
            if (fstatat(folder, entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                Report(ShownChild(shown, entry.name), errno);
                return true;
            }
            stated = true;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : S_ISLNK(info.st_mode) ? DT_LNK : DT_FIFO;
        }
        const std::string path = Joined(base, entry.name);
        if (type == DT_DIR) {
            if (!rules.recursive || LeftOut(path, true))
                return true;
            return EnterFolder(folder, entry, ShownChild(shown, entry.name), path);
        }
        if (type == DT_LNK) {
            stated = fstatat(folder, entry.name.c_str(), &info, 0) == 0;
            if (stated && S_ISDIR(info.st_mode)) {
                Count(counters.linkedFolders);
                return true;
            }
            if (!stated || !S_ISREG(info.st_mode)) {
                Count(counters.special);
                return true;
            }
            if (LinksInside(ShownChild(shown, entry.name))) {
                Count(counters.repeats);  // the walk meets the file under its own name
                return true;
            }
        } else if (type != DT_REG) {
            Count(counters.special);
            return true;
        }
        if (LeftOut(path, false))
            return true;
        if (!includes.patterns.empty() && JudgeByList(includes, path, false) != IgnoreVerdict::Ignored) {
            Count(counters.excluded);
            return true;
        }
        FileIdentity identity{folderDevice, entry.inode};
        if (stated)
            identity = IdentityOf(info);
        const std::string shownPath = ShownChild(shown, entry.name);
        if (!rules.binary && !CheckText(folder, entry, type == DT_LNK, shownPath, identity))
            return true;
        if (!walk.Take(identity)) {
            Count(counters.repeats);
            return true;
        }
        Count(counters.files);
        if (found)
            found(WalkedFile{shownPath, identity});
        return true;
    }

    // Whether the link `path` names a file inside the chosen folder.
    bool LinksInside(const std::string& path) const
    {
        char resolved[PATH_MAX];
        if (realRoot.empty() || !realpath(path.c_str(), resolved))
            return false;
        const std::string target = resolved;
        return realRoot == "/" || (target.size() > realRoot.size() &&
                                   target.compare(0, realRoot.size(), realRoot) == 0 && target[realRoot.size()] == '/');
    }

    // Reads the file's first bytes: false (counted) for a binary or unreadable one.
    bool CheckText(int folder, const Entry& entry, bool link, const std::string& shownPath,
                   FileIdentity& identity)
    {
        FileDescriptor file(openat(folder, entry.name.c_str(),
                                   O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (link ? 0 : O_NOFOLLOW)));
        struct stat info;
        if (!file.IsOpen() || fstat(file.Get(), &info) != 0) {
            Report(shownPath, errno);
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            Count(counters.special);
            return false;
        }
        identity = IdentityOf(info);
        bool binary = false;
        if (!HeadLooksBinary(file.Get(), binary)) {
            Report(shownPath, errno);
            return false;
        }
        if (binary) {
            Count(counters.binary);
            return false;
        }
        return true;
    }

    bool EnterFolder(int parent, const Entry& entry, const std::string& shown, const std::string& path)
    {
        const int fd = openat(parent, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info;
        if (fd < 0 || fstat(fd, &info) != 0) {
            Report(shown, errno);
            if (fd >= 0)
                close(fd);
            return true;
        }
        if (info.st_dev != rootDevice && !rules.otherFileSystems) {
            Count(counters.otherFileSystems);
            close(fd);
            return true;
        }
        const FileIdentity identity = IdentityOf(info);
        if (std::find(ancestors.begin(), ancestors.end(), identity) != ancestors.end()) {
            close(fd);  // a folder mounted inside itself
            return true;
        }
        ancestors.push_back(identity);
        const dev_t outer = folderDevice;
        folderDevice = info.st_dev;
        const bool whole = WalkFolder(fd, shown, path);
        folderDevice = outer;
        ancestors.pop_back();
        return whole;
    }

    FolderWalk& walk;
    const WalkRules& rules;
    Counters& counters;
    const FileFound& found;
    const Problem& problem;
    dev_t rootDevice = 0;
    dev_t folderDevice = 0;
    std::string outputFolder;
    std::string realRoot;  // the chosen folder, links resolved
    std::string prefix;  // the chosen folder from the top of the rules
    IgnoreStack stack;
    std::vector<std::unique_ptr<PatternList>> parentLists;
    PatternList excludes;
    PatternList includes;
    std::vector<FileIdentity> ancestors;
};

FolderWalk::FolderWalk(const WalkRules& rules, const std::atomic<bool>* cancel)
    : rules(rules), cancel(cancel), counters(new Counters)
{
}

FolderWalk::~FolderWalk() = default;

FolderWalk::Result FolderWalk::Walk(const std::string& folder, const FileFound& found, const Problem& problem)
{
    return Pass(*this, found, problem).Run(folder);
}

bool FolderWalk::Take(const FileIdentity& identity)
{
    return met.insert(identity).second;
}

WalkCounts FolderWalk::Counts() const
{
    const auto get = [](const std::atomic<std::size_t>& counter) { return counter.load(std::memory_order_relaxed); };
    WalkCounts counts;
    counts.folders = get(counters->folders);
    counts.files = get(counters->files);
    counts.ignored = get(counters->ignored);
    counts.excluded = get(counters->excluded);
    counts.hidden = get(counters->hidden);
    counts.binary = get(counters->binary);
    counts.repeats = get(counters->repeats);
    counts.linkedFolders = get(counters->linkedFolders);
    counts.otherFileSystems = get(counters->otherFileSystems);
    counts.special = get(counters->special);
    counts.problems = get(counters->problems);
    return counts;
}

std::string LeftOutText(const WalkCounts& counts)
{
    std::string parts;
    if (counts.binary > 0)
        parts = std::to_string(counts.binary) + (counts.binary == 1 ? " binary file" : " binary files");
    if (counts.repeats > 0) {
        if (!parts.empty())
            parts += " and ";
        parts += std::to_string(counts.repeats) + (counts.repeats == 1 ? " file reached twice" : " files reached twice");
    }
    return parts.empty() ? parts : "Left out " + parts + ".";
}
