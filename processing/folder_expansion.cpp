/*
 * Runs a folder search on its own thread while the owner polls or waits for its end. The worker
 * fills files, walked and problems without a lock, so they may be read only after `over`, set
 * under the mutex, has been seen true.
 */
#include "processing/folder_expansion.h"

#include "files/file_identity.h"
#include "files/path_expansion.h"

FolderExpansion::FolderExpansion(std::vector<std::string> chosen, const WalkRules& rules,
                                 std::vector<std::string> held)
    : walk(rules, &cancel)
{
    worker = std::thread([this, chosen = std::move(chosen), held = std::move(held)] { Expand(chosen, held); });
}

FolderExpansion::~FolderExpansion()
{
    // Cancelling first keeps the join short; the join itself is required, as destroying a thread
    // that is still joinable ends the program.
    Cancel();
    worker.join();
}

void FolderExpansion::Expand(const std::vector<std::string>& chosen, const std::vector<std::string>& held)
{
    FileSystem& system = RealFileSystem();
    for (const std::string& path : held) {
        FileIdentity identity;
        if (IdentityOfPath(system, path, identity))
            walk.Take(identity);
    }
    ExpandFolders(
        chosen, walk, [this](const std::string& path, const std::string& reason) { problems.emplace_back(path, reason); },
        files, &walked);
    std::lock_guard<std::mutex> lock(mutex);
    over = true;
    ended.notify_all();
}

void FolderExpansion::Cancel()
{
    cancel.store(true);
}

bool FolderExpansion::WaitFor(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate makes a wait that begins after the end return true at once, and ignores
    // spurious wakeups.
    return ended.wait_for(lock, wait, [this] { return over; });
}

bool FolderExpansion::Over() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return over;
}

bool NamesAFolder(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        if (IsFolder(path))
            return true;
    }
    return false;
}
