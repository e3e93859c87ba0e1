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
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "files/binary_files.h"
#include "files/file_descriptor.h"
#include "files/parallel_run.h"
#include "files/regular_file.h"
#include "files/signals_blocked.h"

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

namespace {

struct FolderTask;

// What reading a folder found, in the order the walk hands it on.
struct Finding {
    enum class Kind { File, Problem, Folder };
    Kind kind;
    std::string path;  // as shown to the user
    FileIdentity identity;  // of a file
    std::string reason;  // of a problem
    std::shared_ptr<FolderTask> folder;  // a subfolder, read by then or later
};

// One folder of a walk, read by whichever thread comes to it first; what it
// holds waits there until the walking thread hands it on, in path order.
struct FolderTask {
    enum class State { Waiting, Running, Done };
    std::string shown;  // as shown to the user
    std::string inside;  // from the chosen folder ("" for the folder itself)
    std::string base;  // from the top of the rules
    FileIdentity identity;  // as met in its parent: the folder opened must be this one
    const FolderTask* parent = nullptr;  // lives on while this one is read or handed on
    IgnoreStack stack;  // the ignore files that apply in it, its own included once read
    std::vector<std::unique_ptr<PatternList>> own;  // its own ignore files
    std::vector<Finding> findings;
    State state = State::Waiting;  // guarded by the pass's lock
    bool cancelled = false;  // the reading stopped early
};

}  // namespace

// One walk of one chosen folder. Its folders are read by several workers at
// once (and by the walking thread whenever the folder it hands on next has
// not been taken yet); the walking thread hands on what they find in path
// order, and it alone notes identities, so that of a file's names the first
// in path order is the one taken.
class FolderWalk::Pass {
public:
    Pass(FolderWalk& walk, const FileFound& found, const Problem& problem)
        : walk(walk), rules(walk.rules), counters(*walk.counters), found(found), problem(problem)
    {
    }

    ~Pass() { StopWorkers(); }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    Result Run(const std::string& folder)
    {
        rootFolder = FileDescriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info;
        if (!rootFolder.IsOpen() || fstat(rootFolder.Get(), &info) != 0) {
            Count(counters.problems);
            if (problem)
                problem(folder, SystemReason(errno));
            return Result::Unreadable;
        }
        rootDevice = info.st_dev;
        std::string outputFolder = folder;
        while (outputFolder.size() > 1 && outputFolder.back() == '/')
            outputFolder.pop_back();
        char resolved[PATH_MAX];
        if (realpath(folder.c_str(), resolved))
            realRoot = resolved;
        if (rules.ignoreFiles)
            FindRepository(folder);
        ReadUserPatterns();
        const auto root = std::make_shared<FolderTask>();
        root->shown = outputFolder;
        root->base = prefix;
        root->identity = IdentityOf(info);
        root->stack = stack;
        StartWorkers();
        const bool whole = HandOn(root);
        StopWorkers();
        return whole ? Result::Done : Result::Cancelled;
    }

private:
    bool Cancelled() const { return walk.cancel && walk.cancel->load(std::memory_order_relaxed); }

    void Note(FolderTask& task, const std::string& path, std::string reason)
    {
        Count(counters.problems);
        task.findings.push_back(Finding{Finding::Kind::Problem, path, {}, std::move(reason), nullptr});
    }

    void Report(FolderTask& task, const std::string& path, int error) { Note(task, path, SystemReason(error)); }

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
        parentLists.emplace_back(new PatternList{base, {}, {}});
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

    // One worker for each processor the process may run on; none where it
    // may run on one only (the walking thread then reads every folder).
    void StartWorkers()
    {
        const unsigned count = ParallelRun::DefaultWorkers();
        if (count < 2)
            return;
        SignalsBlocked blocked;
        for (unsigned worker = 0; worker < count; ++worker) {
            try {
                workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;  // fewer workers; the walking thread reads what they leave
            }
        }
    }

    void StopWorkers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            queue.clear();
        }
        workReady.notify_all();
        for (std::thread& worker : workers)
            worker.join();
        workers.clear();
    }

    void Work()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            workReady.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            const std::shared_ptr<FolderTask> task = std::move(queue.front());
            queue.pop_front();
            if (task->state == FolderTask::State::Waiting)
                ReadTask(*task, lock);
        }
    }

    // Reads a waiting folder with `lock` released meanwhile, then queues its subfolders.
    void ReadTask(FolderTask& task, std::unique_lock<std::mutex>& lock)
    {
        task.state = FolderTask::State::Running;
        lock.unlock();
        std::vector<std::shared_ptr<FolderTask>> subfolders;
        ReadFolder(task, subfolders);
        lock.lock();
        for (std::shared_ptr<FolderTask>& subfolder : subfolders)
            queue.push_back(std::move(subfolder));
        task.state = FolderTask::State::Done;
        if (!queue.empty())
            workReady.notify_all();
        taskDone.notify_all();
    }

    void WaitFor(FolderTask& task)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (task.state == FolderTask::State::Waiting)
            ReadTask(task, lock);
        taskDone.wait(lock, [&task] { return task.state == FolderTask::State::Done; });
    }

    // Hands on what the folder and its subfolders hold; false when cancelled.
    bool HandOn(const std::shared_ptr<FolderTask>& task)
    {
        WaitFor(*task);
        for (Finding& finding : task->findings) {
            if (Cancelled())
                return false;
            switch (finding.kind) {
            case Finding::Kind::File:
                if (!walk.Take(finding.identity)) {
                    Count(counters.repeats);
                    break;
                }
                Count(counters.files);
                if (found)
                    found(WalkedFile{std::move(finding.path), finding.identity});
                break;
            case Finding::Kind::Problem:
                if (problem)
                    problem(finding.path, finding.reason);
                break;
            case Finding::Kind::Folder:
                if (!HandOn(finding.folder))
                    return false;
                break;
            }
        }
        if (task->cancelled)
            return false;
        // Its subfolders are all read and handed on: none needs it any more.
        std::vector<Finding>().swap(task->findings);
        return true;
    }

    // Opens the task's folder from the chosen one, as the folder its parent met.
    int OpenTask(FolderTask& task)
    {
        const int fd = openat(rootFolder.Get(), task.inside.empty() ? "." : task.inside.c_str(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info;
        if (fd < 0 || fstat(fd, &info) != 0) {
            Report(task, task.shown, errno);
            if (fd >= 0)
                close(fd);
            return -1;
        }
        if (!(IdentityOf(info) == task.identity)) {
            Note(task, task.shown, "replaced by another folder during the walk");
            close(fd);
            return -1;
        }
        return fd;
    }

    void ReadFolder(FolderTask& task, std::vector<std::shared_ptr<FolderTask>>& subfolders)
    {
        const int fd = OpenTask(task);
        if (fd < 0)
            return;
        DIR* folder = fdopendir(fd);
        if (!folder) {
            Report(task, task.shown, errno);
            close(fd);
            return;
        }
        std::unique_ptr<DIR, int (*)(DIR*)> owner(folder, closedir);
        std::vector<Entry> entries;
        if (!ReadEntries(folder, entries)) {
            Report(task, task.shown, errno);
            return;
        }
        Count(counters.folders);
        if (rules.ignoreFiles)
            PushIgnoreFiles(fd, task, entries);
        for (const Entry& entry : entries) {
            if (Cancelled()) {
                task.cancelled = true;
                return;
            }
            TakeEntry(fd, task, entry, subfolders);
        }
    }

    void PushIgnoreFiles(int folder, FolderTask& task, const std::vector<Entry>& entries)
    {
        for (const std::string* name : {&kGitIgnore, &kIgnore}) {
            const bool present = std::any_of(entries.begin(), entries.end(),
                                             [name](const Entry& entry) { return entry.name == *name; });
            std::string text;
            if (!present || !ReadWhole(folder, name->c_str(), text))
                continue;
            task.own.emplace_back(new PatternList{task.base, {}, {}});
            task.own.back()->AddLines(text);
            task.stack.Push(task.own.back().get());
        }
    }

    // Whether the rules leave out the path `path` (from the top).
    bool LeftOut(const IgnoreStack& ignoreStack, const std::string& path, bool isFolder)
    {
        if (JudgeByList(excludes, path, isFolder) == IgnoreVerdict::Ignored) {
            Count(counters.excluded);
            return true;
        }
        if (rules.ignoreFiles && ignoreStack.Judge(path, isFolder) == IgnoreVerdict::Ignored) {
            Count(counters.ignored);
            return true;
        }
        return false;
    }

    void TakeEntry(int folder, FolderTask& task, const Entry& entry,
                   std::vector<std::shared_ptr<FolderTask>>& subfolders)
    {
        if (entry.name == kGitFolder || (entry.name[0] == '.' && !rules.hidden)) {
            if (!rules.hidden)
                Count(counters.hidden);
            return;
        }
        unsigned char type = entry.type;
        struct stat info;
        bool stated = false;
        if (type == DT_UNKNOWN || type == DT_DIR) {
            if (fstatat(folder, entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                Report(task, ShownChild(task.shown, entry.name), errno);
                return;
            }
            stated = true;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : S_ISLNK(info.st_mode) ? DT_LNK : DT_FIFO;
        }
        const std::string path = Joined(task.base, entry.name);
        if (type == DT_DIR) {
            if (rules.recursive && !LeftOut(task.stack, path, true))
                MeetFolder(task, entry, info, path, subfolders);
            return;
        }
        if (type == DT_LNK) {
            stated = fstatat(folder, entry.name.c_str(), &info, 0) == 0;
            if (stated && S_ISDIR(info.st_mode)) {
                Count(counters.linkedFolders);
                return;
            }
            if (!stated || !S_ISREG(info.st_mode)) {
                Count(counters.special);
                return;
            }
            if (LinksInside(ShownChild(task.shown, entry.name))) {
                Count(counters.repeats);  // the walk meets the file under its own name
                return;
            }
        } else if (type != DT_REG) {
            Count(counters.special);
            return;
        }
        if (LeftOut(task.stack, path, false))
            return;
        if (!includes.patterns.empty() && JudgeByList(includes, path, false) != IgnoreVerdict::Ignored) {
            Count(counters.excluded);
            return;
        }
        FileIdentity identity{task.identity.device, entry.inode};
        if (stated)
            identity = IdentityOf(info);
        std::string shownPath = ShownChild(task.shown, entry.name);
        if (!rules.binary && !CheckText(folder, task, entry, type == DT_LNK, shownPath, identity))
            return;
        task.findings.push_back(Finding{Finding::Kind::File, std::move(shownPath), identity, {}, nullptr});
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
    bool CheckText(int folder, FolderTask& task, const Entry& entry, bool link, const std::string& shownPath,
                   FileIdentity& identity)
    {
        FileDescriptor file(openat(folder, entry.name.c_str(),
                                   O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (link ? 0 : O_NOFOLLOW)));
        struct stat info;
        if (!file.IsOpen() || fstat(file.Get(), &info) != 0) {
            Report(task, shownPath, errno);
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            Count(counters.special);
            return false;
        }
        identity = IdentityOf(info);
        bool binary = false;
        if (!HeadLooksBinary(file.Get(), binary)) {
            Report(task, shownPath, errno);
            return false;
        }
        if (binary) {
            Count(counters.binary);
            return false;
        }
        return true;
    }

    // A subfolder `info` tells of: queued to be read unless it lies on
    // another file system or is one of the folders it is inside (mounted
    // inside itself).
    void MeetFolder(FolderTask& task, const Entry& entry, const struct stat& info, const std::string& path,
                    std::vector<std::shared_ptr<FolderTask>>& subfolders)
    {
        if (info.st_dev != rootDevice && !rules.otherFileSystems) {
            Count(counters.otherFileSystems);
            return;
        }
        const FileIdentity identity = IdentityOf(info);
        for (const FolderTask* outer = &task; outer; outer = outer->parent) {
            if (outer->identity == identity)
                return;
        }
        auto subfolder = std::make_shared<FolderTask>();
        subfolder->shown = ShownChild(task.shown, entry.name);
        subfolder->inside = Joined(task.inside, entry.name);
        subfolder->base = path;
        subfolder->identity = identity;
        subfolder->parent = &task;
        subfolder->stack = task.stack;
        task.findings.push_back(Finding{Finding::Kind::Folder, subfolder->shown, {}, {}, subfolder});
        subfolders.push_back(std::move(subfolder));
    }

    FolderWalk& walk;
    const WalkRules& rules;
    Counters& counters;
    const FileFound& found;
    const Problem& problem;
    FileDescriptor rootFolder;
    dev_t rootDevice = 0;
    std::string realRoot;  // the chosen folder, links resolved
    std::string prefix;  // the chosen folder from the top of the rules
    IgnoreStack stack;  // the ignore files above the chosen folder
    std::vector<std::unique_ptr<PatternList>> parentLists;
    PatternList excludes;
    PatternList includes;

    std::mutex mutex;
    std::condition_variable workReady;
    std::condition_variable taskDone;
    std::deque<std::shared_ptr<FolderTask>> queue;  // folders met, not yet read
    bool stopping = false;
    std::vector<std::thread> workers;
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
