#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "files/mapped_file.h"
#include "files/sparse_line_index.h"

// The lines of one file, for a preview of any size. The file is mapped and a
// worker thread finds where its lines start, keeping a sparse index; the
// lines it has passed can be read at once, while it goes on. With a limit it
// stops after that many lines, so that only those are read. Line ends as in
// LineScanner; bytes as they are.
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

    // Line `number`, which must be below Progress().lines, without its end.
    // The text stays valid until Close; one thread at a time reads lines.
    std::string_view Line(std::uint64_t number);

    const MappedFile& File() const { return file; }
    std::uint64_t CheckpointCount() const { return index ? index->CheckpointCount() : 0; }

private:
    void Scan();

    MappedFile file;
    std::unique_ptr<SparseLineIndex> index;
    std::uint64_t limit = kAllLines;
    std::atomic<bool> stop{false};
    std::thread worker;
    // The line after the one read last, where reading in order goes on.
    bool cursorValid = false;
    std::uint64_t cursorLine = 0;
    std::uint64_t cursorStart = 0;
};
