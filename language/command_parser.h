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
    bool Parse(std::vector<std::unique_ptr<SubCommand>>& subCommands, std::vector<unsigned>& counterIndices);

    // After a failed Parse: the byte offset of the fault in the text and why.
    std::size_t ErrorOffset() const { return static_cast<std::size_t>(errorAt - begin); }
    const std::string& Reason() const { return reason; }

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
    bool ReadUnsigned(const char* first, std::uint32_t& value);
    bool ReadSigned(const char* first, std::int32_t& value);
    Owned FailCounter(std::string_view startText, const char* stepFirst, std::int32_t step);

    // Notes the first fault found (the innermost one) at `at` and gives
    // nothing, so that every caller can hand the failure on.
    std::nullptr_t Fail(const char* at, std::string why);
    std::nullptr_t FailLetter(const char* at, char outer);
    std::nullptr_t FailNumber(const char* first, bool negativeAllowed);

    bool AtEnd() const { return pos == end; }
    // Moves the cursor to the next character of `stops`; false (with the
    // fault noted) at the end of the text.
    bool SkipTo(std::string_view stops);

    const char* begin;
    const char* pos;
    const char* end;
    const char* errorAt = nullptr;
    std::string reason;
};
