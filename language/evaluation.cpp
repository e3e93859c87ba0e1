#include "language/evaluation.h"

#include "language/ascii.h"
#include "language/sub_command.h"

#include <algorithm>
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

// The end of the run of letters from `i`, put in lower case.
inline std::size_t LowerLetters(char* text, std::size_t i, std::size_t length)
{
    for (; i < length && IsAsciiLetter(text[i]); ++i)
        text[i] = ToAsciiLower(text[i]);
    return i;
}

inline std::size_t SkipNonLetters(const char* text, std::size_t i, std::size_t length)
{
    while (i < length && !IsAsciiLetter(text[i]))
        ++i;
    return i;
}

// The first character goes up whatever it is, the rest of its word of
// letters down; non-letters then pass until the next letter, which starts a
// word again. A part of a longer text first finishes the word or the gap
// that the part before it ended in. Only the first character of the whole
// text starts a word without being a letter.
WordState Capitalize(char* text, std::size_t length, WordState state)
{
    if (length == 0)
        return state;
    const bool startsText = state == WordState::WordStart;
    std::size_t i = 0;
    if (state == WordState::InWord)
        i = LowerLetters(text, i, length);
    if (!startsText)
        i = SkipNonLetters(text, i, length);
    while (i < length) {
        text[i] = ToAsciiUpper(text[i]);
        i = SkipNonLetters(text, LowerLetters(text, i + 1, length), length);
    }
    const bool endsInWord = IsAsciiLetter(text[length - 1]) || (startsText && length == 1);
    return endsInWord ? WordState::InWord : WordState::BetweenWords;
}

constexpr std::size_t noMatch = std::string_view::npos;

// What `search` selects from `line`, its inner sub-command already applied.
// A search text that is valid UTF-8 matches a valid UTF-8 line only at
// code point boundaries, so the bytes serve every kind of line.
Selection SelectSearch(std::string_view line, const SubCommand& search, bool keepLineIfNoMatch)
{
    const SubCommand::SearchFields& f = search.GetSearch();
    const std::size_t match = search.Searcher().Find(line, f.occurrence, f.forward);
    if (match == noMatch)
        return {keepLineIfNoMatch ? line : std::string_view(), false};
    if (f.takeAfter)
        return {line.substr(match + f.pattern.size()), true};
    return {line.substr(0, match), true};
}

Selection SelectOwn(std::string_view line, const SubCommand& sub, LineContext context)
{
    switch (sub.GetKind()) {
    case SubCommand::Range:
        return SelectRange(line, sub, context.kind);
    case SubCommand::Search:
        return SelectSearch(line, sub, context.keepLineIfNoMatch);
    default:
        return {};
    }
}

// The selection as an inner result: converted by the case mode, in the
// owner's buffer when the conversion changes it.
std::string_view Converted(const Selection& selection, SubCommand& owner, CaseMode mode, LineText kind)
{
    if (!selection.convert || mode == CaseMode::Normal || selection.text.empty())
        return selection.text;
    LineBuffer& buffer = owner.ResultBuffer();
    buffer.Clear();
    AppendConverted(selection.text, mode, kind == LineText::Utf8, buffer);
    return buffer.View();
}

// The line that `sub` works on: `line` passed through the chain of inner
// sub-commands below it, innermost first. A loop, not recursion, so that
// the depth of the chain is not bounded by the stack. Every result of a
// valid UTF-8 line is valid UTF-8 again, so the line's kind holds throughout.
std::string_view LineBelow(SubCommand& sub, std::string_view line, CaseMode mode, LineContext context)
{
    SubCommand* current = sub.Inner();
    if (!current)
        return line;
    while (SubCommand* deeper = current->Inner())
        current = deeper;
    for (;;) {
        line = Converted(SelectOwn(line, *current, context), *current, mode, context.kind);
        SubCommand* outer = current->Outer();
        if (outer == &sub || !outer)
            return line;
        current = outer;
    }
}

// Converts in place; gives where Capitalized stands at the end of the text.
// The state goes by value, so that a line converted whole costs no more
// than the conversion.
WordState Convert(char* text, std::size_t length, CaseMode mode, WordState state)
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
        return Capitalize(text, length, state);
    }
    return state;
}

} // namespace

void ConvertCase(char* text, std::size_t length, CaseMode mode)
{
    Convert(text, length, mode, WordState::WordStart);
}

void ConvertCase(char* text, std::size_t length, CaseMode mode, WordState& state)
{
    state = Convert(text, length, mode, state);
}

void AppendConvertedInParts(std::string_view text, CaseMode mode, bool unicode, LineBuffer& out)
{
    constexpr std::size_t kPart = std::size_t(1) << 16;
    WordState state = WordState::WordStart;
    while (!text.empty()) {
        std::size_t size = std::min(kPart, text.size());
        // A part ends where a code point does.
        while (unicode && size < text.size() && IsContinuationByte(text[size]))
            ++size;
        const std::string_view part = text.substr(0, size);
        if (unicode) {
            AppendUnicodeConverted(part, mode, out, state);
        } else {
            const std::size_t at = out.Size();
            out.Append(part);
            ConvertCase(out.At(at), size, mode, state);
        }
        out.PassIfLong();
        text.remove_prefix(size);
    }
}

// Walks from whichever end each position is counted from, and no further
// than the position: the line's code points are never all counted. Positions
// are compared as byte offsets, which keep the order of code points.
Selection SelectRangeOfCodePoints(std::string_view line, const SubCommand& range)
{
    const SubCommand::RangeFields& f = range.GetRange();
    const std::size_t size = line.size();
    if (f.first == 0 || size == 0)
        return {{}, true};
    std::size_t begin = 0;
    if (f.firstFromStart) {
        begin = SkipCodePoints(line, 0, f.first - 1);
        if (begin == size)  // the line has fewer than `first` code points
            return {{}, true};
    } else {
        const std::size_t afterFirst = SkipCodePointsBack(line, size, f.first - 1);
        if (afterFirst == 0)
            return {{}, true};
        begin = SkipCodePointsBack(line, afterFirst, 1);
    }
    std::size_t end = size;
    if (!f.secondIsEnd)
        end = SkipCodePoints(line, begin, f.second);
    else if (f.secondFromStart)
        end = SkipCodePoints(line, 0, f.second);
    else if (f.second > 0)
        end = SkipCodePointsBack(line, size, f.second - 1);
    if (end <= begin)
        return {{}, true};
    return {line.substr(begin, end - begin), true};
}

Selection EvaluateRange(std::string_view line, SubCommand& range, CaseMode mode, LineContext context)
{
    if (!range.Inner())
        return SelectRange(line, range, context.kind);
    return SelectRange(LineBelow(range, line, mode, context), range, context.kind);
}

Selection EvaluateSearch(std::string_view line, SubCommand& search, CaseMode mode, LineContext context)
{
    if (!search.Inner())
        return SelectSearch(line, search, context.keepLineIfNoMatch);
    return SelectSearch(LineBelow(search, line, mode, context), search, context.keepLineIfNoMatch);
}

std::string_view EvaluateInner(SubCommand& inner, std::string_view line, CaseMode mode, LineContext context)
{
    if (inner.GetKind() != SubCommand::Range && inner.GetKind() != SubCommand::Search)
        return {};
    line = LineBelow(inner, line, mode, context);
    return Converted(SelectOwn(line, inner, context), inner, mode, context.kind);
}
