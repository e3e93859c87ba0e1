/*
 * Transforms a page's lines in row order and counts those whose result differs from the input.
 * Start resets the totals; each Advance resumes at `row`, and returns false at once if the text
 * did not parse.
 */
#include "processing/change_count.h"

#include <algorithm>

#include "processing/previewed_line.h"

void ChangeCount::Start(const PreviewLines& counted, const std::string& text, bool keepLineIfNoMatch,
                        Characters characters)
{
    command.SetKeepLineIfNoMatch(keepLineIfNoMatch);
    command.SetCharacters(characters);
    lines = command.Parse(text) ? &counted : nullptr;
    row = 0;
    changed = 0;
    tooLong = 0;
    changedLines.clear();
}

void ChangeCount::KeepChangedLines(bool keep, std::uint64_t limit)
{
    keepChanged = keep;
    keptLimit = limit;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    if (!keep)
        std::vector<std::uint64_t>().swap(changedLines);
}

bool ChangeCount::Advance(std::chrono::microseconds budget)
{
    if (!lines)
        return false;
    // The clock is read once per group of rows: a row is usually cheaper than reading it.
    const std::uint64_t kRowsBetweenClockReadings = 64;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    const std::uint64_t found = lines->Count();
    while (row < found) {
        const std::uint64_t end = std::min(found, row + kRowsBetweenClockReadings);
        std::string_view line;
        for (; row < end; ++row) {
            line = lines->Line(row);
            if (!IsPreviewed(line)) {
                ++tooLong;
                // This row never reaches Transform, so the counters are placed for the next one:
                // skipping row 4 places them at 5.
                command.PlaceCountersAtRow(static_cast<std::size_t>(row + 1));
                continue;
            }
            command.Transform(line, output);
            if (output == line)
                continue;
            ++changed;
            if (keepChanged && changedLines.size() < keptLimit)
                changedLines.push_back(row);
        }
        lines->ReleaseBefore(line);
        // The clock is read after the group, so even a budget of zero moves on by up to 64 rows.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return Done();
}
