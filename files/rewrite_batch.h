#pragma once

#include <string>
#include <vector>

#include "files/file_rewrite.h"
#include "files/file_system.h"

// Rewrites that share their flushes to disk. The new files of all of them
// are written first (FileRewrite::Prepare); then one flush makes them all
// durable, then each is renamed over its name, then one more flush makes
// the renames durable. A kill at any moment leaves every name whole: a name
// changes only by a rename of a new file that is on disk already.
class RewriteBatch {
public:
    explicit RewriteBatch(FileSystem& system) : system(system) {}

    // Takes a rewrite whose Prepare returned true, which must outlive the Commit.
    void Add(FileRewrite& rewrite);
    std::size_t Size() const { return pending.size(); }

    // Flushes, renames and flushes the folders; the rewrites' outcomes are
    // then final, the kept backups appended in order. The batch is then empty.
    void Commit(std::vector<std::string>& keptBackups);

private:
    int Flush(int fd);
    void FlushNewFiles();
    void FlushFolders(std::vector<std::string>& keptBackups);
    int FlushFolder(int folder);

    FileSystem& system;
    std::vector<FileRewrite*> pending;
};

// One file rewritten by itself, flushed on its own: a batch of one.
RewriteOutcome RewriteAlone(FileRewrite& rewrite, bool keepBackup, std::vector<std::string>& keptBackups,
                            FileSystem& system);
