#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "language/case_mode.h"
#include "language/line_buffer.h"

class SubCommand;

// A parsed transformation command: literal text, ranges, searches, counters,
// case switches and escapes, applied to one line at a time.
class Command {
public:
    Command();
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Clears the command and parses `text`; false on a syntax error.
    bool Parse(std::string_view text);

    // Composes the transformed `input` into `output` (cleared first) and
    // advances every counter once. `input` must not alias `output`.
    void Transform(std::string_view input, std::string& output);

    // As Transform, but appends to what `output` already holds.
    void TransformAppend(std::string_view input, LineBuffer& output);

    // True when every line comes out whole in one case, `mode`: the command
    // is case switches (none of them [F]) and then [T] alone. Such a command
    // can convert a run of lines at once.
    bool CopiesLines(CaseMode& mode) const;

    // Puts every counter back to its start value.
    void ResetCounters();

    // Puts every counter where it stands before the line at `row` (0-based)
    // of a file: its start value plus `row` steps, wrapping as advancing does.
    void PlaceCountersAtRow(std::size_t row);

    void SetKeepLineIfNoMatch(bool keep) { keepLineIfNoMatch = keep; }
    bool KeepLineIfNoMatch() const { return keepLineIfNoMatch; }

    const std::vector<unsigned>& CounterIndices() const { return counterIndices; }
    const std::vector<SubCommand*>& SubCommands() const { return subCommands; }

private:
    void Clear();

    std::vector<unsigned> counterIndices;
    std::vector<SubCommand*> subCommands;
    bool keepLineIfNoMatch = true;
    LineBuffer composed;  // Transform's line, kept for its capacity
};
