#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files/folder_walk.h"

// The files that chosen paths stand for, found on a worker thread as lnw -r
// finds them (ExpandFolders): each folder walked by the rules, in path
// order, each file once. The files the selection holds already are noted
// first, so that a walk gives none of them again: it counts them as files
// reached twice.
class FolderExpansion {
public:
    FolderExpansion(std::vector<std::string> chosen, const WalkRules& rules, std::vector<std::string> held);
    // Cancels and waits for the worker.
    ~FolderExpansion();
    FolderExpansion(const FolderExpansion&) = delete;
    FolderExpansion& operator=(const FolderExpansion&) = delete;

    // The walk ends soon; what it found is dropped.
    void Cancel();
    // Waits up to `wait` for the end; true once it is over.
    bool WaitFor(std::chrono::milliseconds wait);
    bool Over() const;
    bool Cancelled() const { return cancel.load(); }

    // What the walks met so far; from any thread.
    WalkCounts Counts() const { return walk.Counts(); }

    // Once over and not cancelled: the files in order, whether a walk gave
    // each (the others were named themselves), and the folders and files
    // that could not be read, with the system's reason.
    const std::vector<std::string>& Files() const { return files; }
    const std::vector<bool>& Walked() const { return walked; }
    const std::vector<std::pair<std::string, std::string>>& Problems() const { return problems; }

private:
    void Expand(const std::vector<std::string>& chosen, const std::vector<std::string>& held);

    std::atomic<bool> cancel{false};
    FolderWalk walk;
    std::vector<std::string> files;
    std::vector<bool> walked;
    std::vector<std::pair<std::string, std::string>> problems;
    mutable std::mutex mutex;
    std::condition_variable ended;
    bool over = false;
    std::thread worker;
};

// Whether any of `paths` names a folder (links followed).
bool NamesAFolder(const std::vector<std::string>& paths);
