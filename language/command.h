#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "language/case_mode.h"
#include "language/characters.h"
#include "language/line_buffer.h"
#include "language/line_text.h"
#include "language/syntax_error.h"

class SubCommand;

// A parsed transformation command: literal text, ranges, searches, counters,
// case switches and escapes, applied to one line at a time.
class Command {
public:
    Command();
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Clears the command and parses `text`; false on a syntax error, which
    // Error() then describes.
    bool Parse(std::string_view text);
    const SyntaxError& Error() const { return error; }

    // How later Transforms take the characters of each line. A command text
    // that is not valid UTF-8 takes every line as bytes.
    void SetCharacters(Characters characters) { this->characters = characters; }
    Characters GetCharacters() const { return characters; }
    // Whether a line that is valid UTF-8 is taken as code points.
    bool TakesUtf8() const { return characters == Characters::Utf8WhereValid && textIsUtf8; }

    // Composes the transformed `input` into `output` (cleared first) and
    // advances every counter once. `input` must not alias `output`.
    void Transform(std::string_view input, std::string& output);

    // As Transform, but appends to what `output` already holds. `known`:
    // what the caller already knows of `input` (ASCII, valid UTF-8), so that
    // it is not looked at again.
    void TransformAppend(std::string_view input, LineBuffer& output, KnownText known = KnownText::Nothing);

    // Whether the command converts case or selects by position, the only
    // things for which characters and bytes differ; then each line is looked at.
    bool CountsCharacters() const { return countsCharacters; }

    // True when every line comes out whole in one case, `mode`: the command
    // is case switches and then [T] alone. Such a command converts each line
    // by itself, so a run of lines can go at once.
    bool CopiesLines(CaseMode& mode) const;

    // A text that every line the command changes holds: the command is one
    // search (case switches aside) and a line without a match is kept, so a
    // line without this text comes out as it was. Empty when there is none.
    std::string_view TextOfEveryChangedLine() const;

    // Puts every counter back to its start value.
    void ResetCounters();

    // Puts every counter where it stands before the line at `row` (0-based)
    // of a file: its start value plus `row` steps, wrapping as advancing does.
    void PlaceCountersAtRow(std::size_t row);

    void SetKeepLineIfNoMatch(bool keep) { keepLineIfNoMatch = keep; }
    bool KeepLineIfNoMatch() const { return keepLineIfNoMatch; }

    const std::vector<unsigned>& CounterIndices() const { return counterIndices; }
    const std::vector<std::unique_ptr<SubCommand>>& SubCommands() const { return subCommands; }

private:
    void Clear();
    bool FindCountsCharacters() const;

    std::vector<unsigned> counterIndices;
    std::vector<std::unique_ptr<SubCommand>> subCommands;
    bool keepLineIfNoMatch = true;
    Characters characters = Characters::Utf8WhereValid;
    bool textIsUtf8 = true;
    // Whether the command converts case or selects by position, the only
    // things for which characters and bytes differ.
    bool countsCharacters = false;
    SyntaxError error;
    LineBuffer composed;  // Transform's line, kept for its capacity
};
