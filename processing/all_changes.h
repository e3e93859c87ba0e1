#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/change_scan.h"

// The rows of the All changes view, as a scan hands its files on: for each
// file with changes a heading row, then a row for each changed line kept.
// Also what is known of every file of the scan: its changed lines, or why it
// could not be looked at.
class AllChanges {
public:
    enum class FileState { Unknown, Done, Unreadable, Refused };
    struct Row {
        std::size_t file = 0;
        const ChangeScan::Line* line = nullptr;  // null for the file's heading
    };

    // A fresh scan of `files` files: no row, nothing known.
    void Start(std::size_t files);
    void Add(std::size_t file, ChangeScan::FileChanges&& changes);

    std::size_t RowCount() const { return rows.size(); }
    Row RowAt(std::size_t row) const;
    // The heading row of `file`, or RowCount() when it has no changed line.
    std::size_t FirstRowOf(std::size_t file) const;

    FileState StateOf(std::size_t file) const { return file < files.size() ? files[file].state : FileState::Unknown; }
    // Changed lines of a file; -1 while not known or when it could not be looked at.
    std::int64_t ChangedLines(std::size_t file) const;
    const std::string& Reason(std::size_t file) const { return files[file].reason; }

    std::size_t FileCount() const { return files.size(); }
    std::size_t FilesDone() const { return filesDone; }
    std::uint64_t TotalLines() const { return totalLines; }
    std::uint64_t FilesWithChanges() const { return filesWithChanges; }
    std::size_t FilesUnreadable() const { return unreadable; }
    std::size_t FilesRefused() const { return refused; }
    // Changed lines counted but not listed (beyond the scan's limit).
    std::uint64_t LinesNotListed() const { return notListed; }

private:
    struct FileEntry {
        FileState state = FileState::Unknown;
        std::uint64_t changedLines = 0;
        std::vector<ChangeScan::Line> lines;
        std::string reason;
        std::size_t firstRow = 0;
    };
    struct Entry {
        std::uint32_t file;
        std::uint32_t line;  // index in the file's lines, or kHeading
    };
    static constexpr std::uint32_t kHeading = 0xFFFFFFFFu;

    std::vector<FileEntry> files;
    std::vector<Entry> rows;
    std::size_t filesDone = 0;
    std::uint64_t totalLines = 0;
    std::uint64_t filesWithChanges = 0;
    std::size_t unreadable = 0;
    std::size_t refused = 0;
    std::uint64_t notListed = 0;
};
