#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/line_scanner.h"
#include "files/mapped_file.h"
#include "files/sparse_line_index.h"

// The lines of one file, for a preview of any size. The file is mapped and
// its lines' starts are found, keeping a sparse index: the first mebibyte at
// once, the rest by a worker thread. The lines it has passed can be read at
// once, while it goes on. With a limit it stops after that many lines, so
// that only those are read. Line ends as in LineScanner; bytes as they are.
class MappedLines {
public:
    static constexpr std::uint64_t kAllLines = ~std::uint64_t(0);

    MappedLines() = default;
    ~MappedLines() { Close(); }
    MappedLines(const MappedLines&) = delete;
    MappedLines& operator=(const MappedLines&) = delete;

    // Maps `path` and starts finding its lines, at most `limit` of them.
    // False (errno set) when it cannot be read; see MappedFile::Open.
    bool Open(const std::string& path, std::uint64_t limit = kAllLines);
    // Stops the worker at its next step and lets go of the file.
    void Close();
    bool IsOpen() const { return index != nullptr; }

    // The lines found so far; `complete` once that is all of them (up to the limit).
    SparseLineIndex::Progress Progress() const;
    void WaitUntilComplete() const;
    // No byte looked at so far breaks UTF-8; with a complete progress over
    // the whole file, the file is valid UTF-8.
    bool Utf8SoFar() const { return utf8; }

    // Line `number`, which must be below Progress().lines, without its end.
    // The text stays valid until Close; one thread at a time reads lines.
    std::string_view Line(std::uint64_t number) const;
    // The pages before `line` (a text Line gave) leave memory; they are read
    // again when touched. Keeps a pass through a huge file from staying resident.
    void ReleaseBefore(std::string_view line) const;

    // What is shown may no longer be what the file holds: the file shrank
    // or was written since it was opened (see MappedFile::Changed), or a
    // line read did not end where the index said. Read it again then; until
    // then lines stay inside the mapping, whatever bytes they show.
    bool Stale() const;

    const MappedFile& File() const { return file; }
    std::uint64_t CheckpointCount() const { return index ? index->CheckpointCount() : 0; }

private:
    // The scan's state, kept by whoever scans: Open, then the worker.
    struct Scan {
        explicit Scan(const MappedFile& file) : scanner(file.Data(), file.Size(), 0) {}
        LineScanner scanner;
        std::vector<SparseLineIndex::Checkpoint> pending;
        SparseLineIndex::Checkpoint last{0, 0};
        SparseLineIndex::Progress published;
        std::uint64_t lines = 0;
        std::uint64_t released = 0;
        std::uint64_t checkedUtf8To = 0;
    };
    // One step of the scan: a chunk searched, published now and then.
    // False once the scan is over.
    bool Step(Scan& scan);
    void FindLines(Scan& scan);
    void CheckUtf8(Scan& scan, bool beforeHole);
    void RunWorker(std::unique_ptr<Scan> scan);
    // The line from `start` whose next line starts at `next`, where the cursor stands.
    std::string_view LineBetween(std::uint64_t number, std::uint64_t start, std::uint64_t next) const;
    // Whether the index's start `kept` still begins the line after the one at `start`.
    bool StartsLineAfter(std::uint64_t kept, std::uint64_t start) const;

    MappedFile file;
    std::unique_ptr<SparseLineIndex> index;
    std::uint64_t limit = kAllLines;
    std::atomic<bool> stop{false};
    std::atomic<bool> utf8{true};
    std::thread worker;
    // Where reading in order goes on: the line after the one read last, and
    // a scanner standing at its start, which keeps what it has searched.
    mutable std::optional<LineScanner> cursor;
    mutable std::uint64_t cursorLine = 0;
    // The first line after the cursor's kept in the index, when there is one
    // (line 0 when not).
    mutable SparseLineIndex::Checkpoint nextKept{0, 0};
    mutable std::uint64_t releasedTo = 0;
    mutable std::atomic<bool> rewritten{false};
};
