#include "processing/change_count.h"

#include <algorithm>

void ChangeCount::Start(const TextLines& counted, const std::string& text, bool keepLineIfNoMatch,
                        Characters characters)
{
    command.SetKeepLineIfNoMatch(keepLineIfNoMatch);
    command.SetCharacters(characters);
    lines = command.Parse(text) ? &counted : nullptr;
    row = 0;
    changed = 0;
}

bool ChangeCount::Advance(std::chrono::microseconds budget)
{
    if (!lines)
        return false;
    // The clock is read once per group of rows: a row is usually cheaper than reading it.
    const std::size_t kRowsBetweenClockReadings = 64;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (row < lines->Count()) {
        const std::size_t end = std::min(lines->Count(), row + kRowsBetweenClockReadings);
        for (; row < end; ++row) {
            const std::string_view line = lines->Line(row);
            command.Transform(line, output);
            if (output != line)
                ++changed;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return row >= lines->Count();
}
