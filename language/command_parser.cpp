#include "language/command_parser.h"

#include "language/number_text.h"
#include "language/sub_command.h"

#include <cstdint>
#include <string>

namespace {

// A bound that keeps a zero-padded counter text reasonable.
constexpr std::uint32_t maxCounterWidth = 4096;

// The letters that may stand inside a T, A or B.
bool IsChainLetter(char c)
{
    return c == 'T' || c == 'A' || c == 'B';
}

std::string_view Span(const char* first, const char* last)
{
    return std::string_view(first, static_cast<std::size_t>(last - first));
}

} // namespace

CommandParser::CommandParser(std::string_view text) : pos(text.data()), end(text.data() + text.size()) {}

bool CommandParser::Parse(std::vector<SubCommand*>& subCommands, std::vector<unsigned>& counterIndices)
{
    while (!AtEnd()) {
        Owned sub;
        if (*pos == '[') {
            ++pos;
            sub = ParseBracketed();
        } else {
            sub = ParseLiteral();
        }
        if (!sub)
            return false;
        if (sub->GetKind() == SubCommand::CounterValue)
            counterIndices.push_back(static_cast<unsigned>(subCommands.size()));
        subCommands.push_back(nullptr);
        subCommands.back() = sub.release();
    }
    return true;
}

bool CommandParser::SkipTo(std::string_view stops)
{
    while (pos != end && stops.find(*pos) == std::string_view::npos)
        ++pos;
    return pos != end;
}

CommandParser::Owned CommandParser::ParseLiteral()
{
    const char* first = pos;
    while (pos != end && *pos != '[')
        ++pos;
    auto literal = std::make_unique<SubCommand>(SubCommand::Literal);
    literal->SetText(Span(first, pos));
    return literal;
}

CommandParser::Owned CommandParser::ParseBracketed()
{
    if (AtEnd())
        return nullptr;
    const char letter = *pos++;
    if (IsChainLetter(letter))
        return ParseChain(letter);
    switch (letter) {
    case 'C':
        return ParseCounter();
    case 'U':
        return ParseSimple(SubCommand::UpperCase);
    case 'L':
        return ParseSimple(SubCommand::LowerCase);
    case 'F':
        return ParseSimple(SubCommand::Capitalized);
    case 'n':
        return ParseSimple(SubCommand::NormalCase);
    case '[':
        return ParseSimple(SubCommand::LeftBracket);
    case ']':
        return ParseSimple(SubCommand::RightBracket);
    case ';':
        return ParseSimple(SubCommand::Semicolon);
    default:
        return nullptr;
    }
}

// In "[T[A[B;x];y]1-3]" the letters T, A, B come first; the argument parts
// then close from the innermost outwards, each taking the one before as its inner.
CommandParser::Owned CommandParser::ParseChain(char letter)
{
    std::string letters(1, letter);
    while (!AtEnd() && *pos == '[') {
        ++pos;
        if (AtEnd() || !IsChainLetter(*pos))
            return nullptr;
        letters.push_back(*pos++);
    }
    Owned inner;
    for (auto it = letters.rbegin(); it != letters.rend(); ++it) {
        inner = *it == 'T' ? ParseRange(std::move(inner)) : ParseSearch(*it == 'A', std::move(inner));
        if (!inner)
            return nullptr;
    }
    return inner;
}

CommandParser::Owned CommandParser::ParseSimple(unsigned kind)
{
    if (AtEnd() || *pos != ']')
        return nullptr;
    ++pos;
    return std::make_unique<SubCommand>(static_cast<SubCommand::Kind>(kind));
}

// An optional "-" (counting from the end) and an unsigned number that runs up
// to the next character of `stops`, where the cursor is left.
bool CommandParser::ParsePosition(bool& fromStart, std::uint32_t& value, std::string_view stops)
{
    fromStart = true;
    if (!AtEnd() && *pos == '-') {
        fromStart = false;
        ++pos;
    }
    const char* first = pos;
    return SkipTo(stops) && ReadUnsigned32(Span(first, pos), value);
}

CommandParser::Owned CommandParser::ParseRange(Owned inner)
{
    if (AtEnd())
        return nullptr;

    SubCommand::RangeFields f; // the whole text
    if (*pos == ']') {
        ++pos;
    } else {
        if (!ParsePosition(f.firstFromStart, f.first, "-,]"))
            return nullptr;
        const char form = *pos++;
        if (form == ']') {
            f.second = 1;
            f.secondIsEnd = false;
        } else if (!AtEnd() && *pos == ']') {
            ++pos; // "P-]" or "P,]": to the end
        } else if (form == '-') {
            if (!ParsePosition(f.secondFromStart, f.second, "]"))
                return nullptr;
            ++pos;
        } else {
            const char* first = pos;
            if (!SkipTo("]") || !ReadUnsigned32(Span(first, pos), f.second))
                return nullptr;
            ++pos;
            f.secondIsEnd = false;
        }
    }
    auto range = std::make_unique<SubCommand>(SubCommand::Range);
    range->SetRange(f.firstFromStart, f.secondFromStart, f.secondIsEnd, f.first, f.second, std::move(inner));
    return range;
}

// Characters other than ";", "[" and "]", or the escapes "[[]", "[]]", "[;]".
bool CommandParser::ParseSearchText(std::string& pattern)
{
    while (!AtEnd() && *pos != ';' && *pos != ']') {
        if (*pos != '[') {
            pattern.push_back(*pos++);
            continue;
        }
        if (end - pos < 3 || (pos[1] != '[' && pos[1] != ']' && pos[1] != ';') || pos[2] != ']')
            return false;
        pattern.push_back(pos[1]);
        pos += 3;
    }
    return !AtEnd() && !pattern.empty();
}

CommandParser::Owned CommandParser::ParseSearch(bool takeAfter, Owned inner)
{
    if (AtEnd() || *pos != ';')
        return nullptr;
    ++pos;
    std::string pattern;
    if (!ParseSearchText(pattern))
        return nullptr;

    std::uint32_t occurrence = 1;
    bool forward = true;
    if (*pos++ == ';') {
        const char* first = pos;
        if (!SkipTo(";]") || !ReadUnsigned32(Span(first, pos), occurrence))
            return nullptr;
        if (*pos++ == ';') {
            if (!AtEnd() && *pos == 'e') {
                forward = false;
                ++pos;
            }
            if (AtEnd() || *pos != ']')
                return nullptr;
            ++pos;
        }
    }
    auto search = std::make_unique<SubCommand>(SubCommand::Search);
    search->SetSearch(pattern, takeAfter, occurrence, forward, std::move(inner));
    return search;
}

CommandParser::Owned CommandParser::ParseCounter()
{
    if (AtEnd())
        return nullptr;
    std::string_view startText = "1";
    std::int32_t step = 1;
    std::uint32_t width = 0;

    if (*pos != ']' && *pos != ':') {
        const char* first = pos++;
        if (!SkipTo("+-:]"))
            return nullptr;
        startText = Span(first, pos);
        if (*pos == '+' || *pos == '-') {
            const char* stepFirst = pos;
            if (!SkipTo(":]") || !ReadSigned32(Span(stepFirst, pos), step))
                return nullptr;
        }
    }
    if (*pos == ':') {
        const char* first = ++pos;
        if (!SkipTo("]") || !ReadUnsigned32(Span(first, pos), width) || width > maxCounterWidth)
            return nullptr;
    }
    ++pos; // the closing "]"

    auto counter = std::make_unique<SubCommand>(SubCommand::CounterValue);
    if (!counter->SetCounter(startText, step, width))
        return nullptr;
    return counter;
}
