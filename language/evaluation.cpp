#include "language/evaluation.h"

#include "language/ascii.h"
#include "language/sub_command.h"
#include "language/text_search.h"

#include <cstdint>
#include <cstring>

namespace {

// Moves the 26 letters from `firstLetter` on down by `shift` (mod 256): 'a'
// and 0x20 make upper case, 'A' and 0xE0 lower case. Branch-free, so that
// the compiler turns it into vector code.
template <unsigned char firstLetter, unsigned char shift>
inline void ShiftLetters(unsigned char* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = bytes[i];
        const bool isLetter = static_cast<unsigned char>(c - firstLetter) < 26u;
        bytes[i] = static_cast<unsigned char>(c - (isLetter ? shift : 0));
    }
}

// Shifts the 16 bytes at `at` through a local copy, which the compiler
// turns into a handful of vector instructions.
template <unsigned char firstLetter, unsigned char shift>
inline void ShiftChunk(unsigned char* at)
{
    unsigned char chunk[16];
    std::memcpy(chunk, at, sizeof chunk);
    ShiftLetters<firstLetter, shift>(chunk, sizeof chunk);
    std::memcpy(at, chunk, sizeof chunk);
}

// Works in chunks of 16 bytes. Shifting twice changes nothing (a shifted
// letter is out of the range), so a last partial chunk is done as the 16
// bytes that end the text.
template <unsigned char firstLetter, unsigned char shift>
void ShiftCase(char* text, std::size_t length)
{
    constexpr std::size_t chunk = 16;
    unsigned char* const bytes = reinterpret_cast<unsigned char*>(text);
    if (length < chunk) {
        ShiftLetters<firstLetter, shift>(bytes, length);
        return;
    }
    std::size_t at = 0;
    for (; at + chunk <= length; at += chunk)
        ShiftChunk<firstLetter, shift>(bytes + at);
    if (at < length)
        ShiftChunk<firstLetter, shift>(bytes + length - chunk);
}

void Capitalize(char* text, std::size_t length)
{
    std::size_t i = 0;
    while (i < length) {
        text[i] = ToAsciiUpper(text[i]);
        ++i;
        while (i < length && IsAsciiLetter(text[i])) {
            text[i] = ToAsciiLower(text[i]);
            ++i;
        }
        while (i < length && !IsAsciiLetter(text[i]))
            ++i;
    }
}

constexpr std::size_t noMatch = std::string_view::npos;

std::size_t FindOccurrence(std::string_view line, const SubCommand::SearchFields& search)
{
    const std::string_view pattern = search.pattern;
    std::size_t match = search.forward ? FindFirstFrom(line, pattern, 0) : FindLastUpTo(line, pattern, noMatch);
    for (std::uint32_t n = 1; n < search.occurrence && match != noMatch; ++n) {
        if (search.forward)
            match = FindFirstFrom(line, pattern, match + 1);
        else
            match = match == 0 ? noMatch : FindLastUpTo(line, pattern, match - 1);
    }
    return match;
}

// What `search` selects from `line`, its inner sub-command already applied.
Selection SelectSearch(std::string_view line, const SubCommand& search, bool keepLineIfNoMatch)
{
    const SubCommand::SearchFields& f = search.GetSearch();
    const std::size_t match = FindOccurrence(line, f);
    if (match == noMatch)
        return {keepLineIfNoMatch ? line : std::string_view(), false};
    if (f.takeAfter)
        return {line.substr(match + f.pattern.size()), true};
    return {line.substr(0, match), true};
}

Selection SelectOwn(std::string_view line, const SubCommand& sub, bool keepLineIfNoMatch)
{
    switch (sub.GetKind()) {
    case SubCommand::Range:
        return SelectRange(line, sub);
    case SubCommand::Search:
        return SelectSearch(line, sub, keepLineIfNoMatch);
    default:
        return {};
    }
}

// The selection as an inner result: converted by the case mode, in the
// owner's buffer when the conversion changes it.
std::string_view Converted(const Selection& selection, SubCommand& owner, CaseMode mode)
{
    if (!selection.convert || mode == CaseMode::Normal || selection.text.empty())
        return selection.text;
    std::string& buffer = owner.ResultBuffer();
    buffer.assign(selection.text.data(), selection.text.size());
    ConvertCase(&buffer[0], buffer.size(), mode);
    return buffer;
}

// The line that `sub` works on: `line` passed through the chain of inner
// sub-commands below it, innermost first. A loop, not recursion, so that
// the depth of the chain is not bounded by the stack.
std::string_view LineBelow(SubCommand& sub, std::string_view line, CaseMode mode, bool keepLineIfNoMatch)
{
    SubCommand* current = sub.Inner();
    if (!current)
        return line;
    while (SubCommand* deeper = current->Inner())
        current = deeper;
    for (;;) {
        line = Converted(SelectOwn(line, *current, keepLineIfNoMatch), *current, mode);
        SubCommand* outer = current->Outer();
        if (outer == &sub || !outer)
            return line;
        current = outer;
    }
}

} // namespace

void ConvertCase(char* text, std::size_t length, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Normal:
        break;
    case CaseMode::Upper:
        ShiftCase<'a', 0x20>(text, length);
        break;
    case CaseMode::Lower:
        ShiftCase<'A', 0xE0>(text, length);
        break;
    case CaseMode::Capitalized:
        Capitalize(text, length);
        break;
    }
}

Selection EvaluateRange(std::string_view line, SubCommand& range, CaseMode mode, bool keepLineIfNoMatch)
{
    if (!range.Inner())
        return SelectRange(line, range);
    return SelectRange(LineBelow(range, line, mode, keepLineIfNoMatch), range);
}

Selection EvaluateSearch(std::string_view line, SubCommand& search, CaseMode mode, bool keepLineIfNoMatch)
{
    if (!search.Inner())
        return SelectSearch(line, search, keepLineIfNoMatch);
    return SelectSearch(LineBelow(search, line, mode, keepLineIfNoMatch), search, keepLineIfNoMatch);
}

std::string_view EvaluateInner(SubCommand& inner, std::string_view line, CaseMode mode, bool keepLineIfNoMatch)
{
    if (inner.GetKind() != SubCommand::Range && inner.GetKind() != SubCommand::Search)
        return {};
    line = LineBelow(inner, line, mode, keepLineIfNoMatch);
    return Converted(SelectOwn(line, inner, keepLineIfNoMatch), inner, mode);
}
