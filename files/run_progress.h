#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/file_identity.h"

// How far a run of rewrites has come, for a progress display. Units finish
// on any thread; the figures are read on one.
class RunProgress {
public:
    struct Figures {
        std::size_t filesDone = 0;
        std::size_t filesTotal = 0;
        std::uint64_t bytesDone = 0;
        std::uint64_t bytesTotal = 0;
        std::string current;  // a file in progress, empty when none
        double elapsed = 0;     // seconds
        double remaining = -1;  // seconds; below 0 while unknown
    };

    // Takes each file's size now; the clock starts here.
    explicit RunProgress(const std::vector<std::string>& paths);

    // Unit `index` is over, whatever its result.
    void Finished(std::size_t index);
    // The figures with `running` the units in progress, whose new files'
    // sizes so far count as done.
    Figures Now(const std::vector<std::size_t>& running) const;

private:
    std::vector<std::string> paths;
    std::vector<std::uint64_t> sizes;
    std::vector<FileIdentity> identities;  // of the old files, as the run starts
    std::uint64_t total = 0;
    std::unique_ptr<std::atomic<bool>[]> finished;
    std::atomic<std::size_t> filesDone{0};
    std::atomic<std::uint64_t> bytesDone{0};
    std::chrono::steady_clock::time_point start;
};

// "3 of 20 files, 150 of 1400 MB, 0:12 elapsed, 1:30 left: name"; without
// the name when none is in progress, without the time left while unknown.
std::string ProgressText(const RunProgress::Figures& figures);

// "H:MM:SS", or "M:SS" below an hour.
std::string DurationText(double seconds);
