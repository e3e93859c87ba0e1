#include "files/rewrite_batch.h"

#include <sys/stat.h>

#include <cerrno>
#include <map>

// The file's data starts on its way to disk here, on the thread that wrote
// it: the batch's flush then waits for that, not for one system thread
// writing the data of every worker's files. What fails here fails the flush.
void RewriteBatch::Add(FileRewrite& rewrite)
{
    (void)system.StartWriteBack(rewrite.Replacement());
    pending.push_back(&rewrite);
}

void RewriteBatch::Commit(std::vector<std::string>& keptBackups)
{
    FlushNewFiles();
    for (FileRewrite* rewrite : pending) {
        if (rewrite->Prepared())
            rewrite->Commit();
    }
    FlushFolders(keptBackups);
    pending.clear();
}

// One file alone is flushed by itself; several by one syncfs per file
// system, which costs the disk one commit instead of one per file (and a
// journaling file system, which commits its whole journal for each folder
// flushed, one instead of one per folder).
int RewriteBatch::Flush(int fd)
{
    return pending.size() == 1 ? system.Sync(fd) : system.SyncFileSystem(fd);
}

void RewriteBatch::FlushNewFiles()
{
    std::map<dev_t, std::string> problems;
    for (FileRewrite* rewrite : pending) {
        const int fd = rewrite->Replacement();
        if (problems.count(rewrite->Device()) == 0)
            problems[rewrite->Device()] = TroubleOf([&] { return Flush(fd); });
    }
    for (FileRewrite* rewrite : pending) {
        const std::string& problem = problems[rewrite->Device()];
        if (!problem.empty())
            rewrite->Abandon(problem);
    }
}

// The renames, flushed as the new files were: one file's folder by itself,
// several files' by one syncfs for each file system their folders are on.
void RewriteBatch::FlushFolders(std::vector<std::string>& keptBackups)
{
    std::map<dev_t, std::string> problems;
    for (FileRewrite* rewrite : pending) {
        if (rewrite->Outcome() != RewriteOutcome::Rewritten)
            continue;
        struct stat info {};
        std::string problem = TroubleOf([&] { return system.Stat(rewrite->Folder(), info); });
        if (problem.empty()) {
            const auto found = problems.find(info.st_dev);
            if (found != problems.end())
                problem = found->second;
            else
                problems[info.st_dev] = problem = TroubleOf([&] { return FlushFolder(rewrite->Folder()); });
        }
        rewrite->Finish(problem);
        if (!rewrite->KeptBackup().empty())
            keptBackups.push_back(rewrite->KeptBackup());
    }
}

// Some file systems cannot sync a folder by itself at all, which is no failure.
int RewriteBatch::FlushFolder(int folder)
{
    return Flush(folder) == 0 || (pending.size() == 1 && errno == EINVAL) ? 0 : -1;
}

RewriteOutcome RewriteAlone(FileRewrite& rewrite, bool keepBackup, std::vector<std::string>& keptBackups,
                            FileSystem& system)
{
    if (!rewrite.Prepare(keepBackup))
        return rewrite.Outcome();
    RewriteBatch batch(system);
    batch.Add(rewrite);
    batch.Commit(keptBackups);
    return rewrite.Outcome();
}
