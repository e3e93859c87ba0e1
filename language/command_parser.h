#pragma once

#include <memory>
#include <string_view>
#include <vector>

class SubCommand;

// Recursive-descent parser of one command text with a single cursor that
// only moves forward. Every failure is a syntax error of the whole text.
class CommandParser {
public:
    explicit CommandParser(std::string_view text);

    // Appends the top-level sub-commands (owned by the caller) and the
    // positions of the counters among them; false on a syntax error.
    bool Parse(std::vector<SubCommand*>& subCommands, std::vector<unsigned>& counterIndices);

private:
    using Owned = std::unique_ptr<SubCommand>;

    Owned ParseLiteral();
    // The cursor stands just after "[".
    Owned ParseBracketed(bool nested);
    Owned ParseSimple(unsigned kind);
    Owned ParseRange();
    Owned ParseSearch(bool takeAfter);
    Owned ParseCounter();

    bool ParseInnerIfAny(Owned& inner);
    bool ParsePosition(bool& fromStart, std::uint32_t& value, std::string_view stops);
    bool ParseSearchText(std::string& pattern);

    bool AtEnd() const { return pos == end; }
    // Moves the cursor to the next character of `stops`; false at the end of the text.
    bool SkipTo(std::string_view stops);

    const char* pos;
    const char* end;
};
