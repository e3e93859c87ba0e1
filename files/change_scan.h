#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "files/line_changes.h"
#include "language/characters.h"

class Command;
class CommandChoice;
class ParallelRun;

// Every line that a command changes in every file of a list, found by
// worker threads while the caller goes on (the window's All changes view),
// and handed on file by file in the list's order. Nothing is written. A scan
// cannot be restarted: a new command or list makes a new scan, and the old
// one is cancelled; it lets go of its threads without keeping the caller
// waiting (see Idle).
class ChangeScan {
public:
    struct Settings {
        std::string commandText;  // must parse
        bool keepLineIfNoMatch = true;
        Characters characters = Characters::Utf8WhereValid;
        unsigned workers = 1;
        int workerNiceness = 0;
        // Where each file's command depends on what the file holds: makes a
        // worker's choice from the worker's own parsed command.
        std::function<std::unique_ptr<CommandChoice>(Command& parsed)> choiceFor;
        // Texts kept for at most this many changed lines in all, each cut to
        // kKeptLineBytes; lines beyond are counted only.
        std::uint64_t keptLines = 500000;
        // A file with a line longer than this is not looked through (each
        // line is held whole with its new text while it is compared).
        std::size_t longestLine = kAnyLineLength;
    };
    static constexpr std::size_t kKeptLineBytes = 2048;

    struct Line {
        std::uint64_t row = 0;  // 0-based
        std::string before;
        std::string after;
    };
    struct FileChanges {
        enum class Outcome { Done, Unreadable, Refused, TooLong, Cancelled };
        Outcome outcome = Outcome::Done;
        std::uint64_t changedLines = 0;
        std::vector<Line> lines;  // the first of them, as kept
        std::string reason;       // for Unreadable, Refused and TooLong
    };
    using FileDone = std::function<void(std::size_t index, FileChanges&& changes)>;

    // The list is shared: a window scanning again at each keystroke makes
    // no copy of a hundred thousand paths.
    using Paths = std::shared_ptr<const std::vector<std::string>>;
    ChangeScan(Paths paths, const Settings& settings);
    // Cancels, and waits for the workers.
    ~ChangeScan();
    ChangeScan(const ChangeScan&) = delete;
    ChangeScan& operator=(const ChangeScan&) = delete;

    // Hands on the files finished next in order, without waiting.
    void HandOn(const FileDone& fileDone);
    // No file starts after this, and those being read stop soon.
    void Cancel();
    // Every file was handed on (or, after Cancel, no more will be).
    bool Over() const;
    // No worker is reading a file: destroying the scan waits for nothing.
    bool Idle() const;
    std::size_t FilesHandedOn() const;
    std::size_t FileCount() const { return paths->size(); }

private:
    int ScanOne(std::size_t index, unsigned worker);

    const Paths paths;
    const std::uint64_t keptLines;
    const std::size_t longestLine;
    std::atomic<bool> cancel{false};
    std::atomic<std::uint64_t> kept{0};
    std::vector<std::unique_ptr<Command>> commands;  // one per worker
    std::vector<std::unique_ptr<CommandChoice>> choices;
    // What the files not yet handed on hold, for those only that have
    // changed lines or a reason: a scan of a hundred thousand files that
    // change little keeps little, and a new one costs its caller nothing
    // per file.
    std::mutex foundMutex;
    std::unordered_map<std::size_t, FileChanges> found;
    std::unique_ptr<ParallelRun> run;
};
