#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "files/preview_lines.h"
#include "language/command.h"

// How many of a page's lines the command changes, counted a slice of rows at
// a time so that millions of rows never hold up typing. Lines still being
// found are counted as they come.
class ChangeCount {
public:
    // Starts again from the first row with `text`, which parses.
    void Start(const PreviewLines& lines, const std::string& text, bool keepLineIfNoMatch,
               Characters characters = Characters::Utf8WhereValid);
    void Stop() { lines = nullptr; }
    // From the next Start on, the changed lines' numbers are kept too, the
    // first `limit` of them, for a list showing those lines only; without,
    // none are kept.
    void KeepChangedLines(bool keep, std::uint64_t limit);

    // Counts on until `budget` has passed or every line found so far is
    // counted; true when that is every line of the file.
    bool Advance(std::chrono::microseconds budget);

    // There are lines found but not yet counted.
    bool Counting() const { return lines && row < lines->Count(); }
    bool Done() const { return lines && lines->CountKnown() && row >= lines->Count(); }
    std::uint64_t Counted() const { return row; }
    std::uint64_t Changed() const { return changed; }
    // Lines too long for the preview, counted neither way.
    std::uint64_t TooLong() const { return tooLong; }
    // The numbers of the changed lines counted so far, in order (see KeepChangedLines).
    const std::vector<std::uint64_t>& ChangedLines() const { return changedLines; }

private:
    const PreviewLines* lines = nullptr;
    Command command;
    std::string output;
    std::uint64_t row = 0;
    std::uint64_t changed = 0;
    std::uint64_t tooLong = 0;
    bool keepChanged = false;
    std::uint64_t keptLimit = 0;
    std::vector<std::uint64_t> changedLines;
};
