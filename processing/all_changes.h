#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/change_scan.h"

// The rows of the All changes view, as a scan hands its files on: for each
// file with changes a heading row, then a row for each changed line kept.
// Also what is known of every file of the scan: its changed lines, or why it
// could not be looked at. The files come in the list's order, each once
// (as ChangeScan hands them on), so the files looked at are the first ones:
// only those with changes or a problem are kept, and a fresh scan of a
// hundred thousand files costs no more than one of a few.
class AllChanges {
public:
    enum class FileState { Unknown, Done, Unreadable, Refused, TooLong };
    struct Row {
        std::size_t file = 0;
        const ChangeScan::Line* line = nullptr;  // null for the file's heading
    };

    // A fresh scan of `files` files: no row, nothing known.
    void Start(std::size_t files);
    // The next file in order after those added.
    void Add(std::size_t file, ChangeScan::FileChanges&& changes);

    std::size_t RowCount() const { return rows.size(); }
    Row RowAt(std::size_t row) const;
    // The heading row of `file`, or RowCount() when it has no changed line.
    std::size_t FirstRowOf(std::size_t file) const;

    FileState StateOf(std::size_t file) const;
    // Changed lines of a file; -1 while not known or when it could not be looked at.
    std::int64_t ChangedLines(std::size_t file) const;
    // Why a file could not be looked at; empty for the others.
    const std::string& Reason(std::size_t file) const;

    std::size_t FileCount() const { return fileCount; }
    std::size_t FilesDone() const { return filesDone; }
    std::uint64_t TotalLines() const { return totalLines; }
    std::uint64_t FilesWithChanges() const { return filesWithChanges; }
    std::size_t FilesUnreadable() const { return unreadable; }
    std::size_t FilesRefused() const { return refused; }
    std::size_t FilesTooLong() const { return tooLong; }
    // Changed lines counted but not listed (beyond the scan's limit).
    std::uint64_t LinesNotListed() const { return notListed; }

private:
    // A file with changed lines, or one that could not be looked at.
    struct Noted {
        std::size_t file = 0;
        FileState state = FileState::Done;
        std::uint64_t changedLines = 0;
        std::vector<ChangeScan::Line> lines;
        std::string reason;
        std::size_t firstRow = 0;
    };
    struct Entry {
        std::uint32_t noted;  // index in `noted`
        std::uint32_t line;   // index in its lines, or kHeading
    };
    static constexpr std::uint32_t kHeading = 0xFFFFFFFFu;

    const Noted* Find(std::size_t file) const;

    std::size_t fileCount = 0;
    std::vector<Noted> noted;  // rising by file
    std::vector<Entry> rows;
    std::size_t filesDone = 0;  // the files before this one are known
    std::uint64_t totalLines = 0;
    std::uint64_t filesWithChanges = 0;
    std::size_t unreadable = 0;
    std::size_t refused = 0;
    std::size_t tooLong = 0;
    std::uint64_t notListed = 0;
};
