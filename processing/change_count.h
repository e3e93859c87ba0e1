#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "files/text_lines.h"
#include "language/command.h"

// How many of a page's lines the command changes, counted a slice of rows at
// a time so that two million rows never hold up typing.
class ChangeCount {
public:
    // Starts again from the first row with `text`, which parses.
    void Start(const TextLines& lines, const std::string& text, bool keepLineIfNoMatch,
               Characters characters = Characters::Utf8WhereValid);
    void Stop() { lines = nullptr; }

    // Counts on until `budget` has passed or every row is counted; true when
    // every row is counted.
    bool Advance(std::chrono::microseconds budget);

    bool Counting() const { return lines && row < lines->Count(); }
    bool Done() const { return lines && row >= lines->Count(); }
    std::size_t Counted() const { return row; }
    std::size_t Changed() const { return changed; }

private:
    const TextLines* lines = nullptr;
    Command command;
    std::string output;
    std::size_t row = 0;
    std::size_t changed = 0;
};
