#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SubCommand;

// Parser of one command text with a single cursor that only moves forward.
// Every failure is a syntax error of the whole text. Inner sub-commands nest
// to any depth without recursion, so no text can exhaust the stack.
class CommandParser {
public:
    explicit CommandParser(std::string_view text);

    // Appends the top-level sub-commands (owned by the caller) and the
    // positions of the counters among them; false on a syntax error.
    bool Parse(std::vector<SubCommand*>& subCommands, std::vector<unsigned>& counterIndices);

private:
    using Owned = std::unique_ptr<SubCommand>;

    Owned ParseLiteral();
    // A top-level bracketed sub-command; the cursor stands just after "[".
    Owned ParseBracketed();
    Owned ParseSimple(unsigned kind);
    // A T, A or B whose letter was just read, with its inner sub-commands.
    Owned ParseChain(char letter);
    // The argument part of a T, A or B that follows its inner sub-command.
    Owned ParseRange(Owned inner);
    Owned ParseSearch(bool takeAfter, Owned inner);
    Owned ParseCounter();

    bool ParsePosition(bool& fromStart, std::uint32_t& value, std::string_view stops);
    bool ParseSearchText(std::string& pattern);

    bool AtEnd() const { return pos == end; }
    // Moves the cursor to the next character of `stops`; false at the end of the text.
    bool SkipTo(std::string_view stops);

    const char* pos;
    const char* end;
};
