/*
 * Reads a command text from left to right with one cursor, pos, and makes one sub-command of each
 * run of literal text and each outermost bracket. A Parse method starts just behind what its
 * caller has consumed and, on success, leaves the cursor behind its own closing bracket. Failure
 * travels up as null or false, while Fail keeps the place and reason for the caller to fetch.
 * Nested T, A and B are read letters first and then built from the inside out, each part taking
 * over the one before.
 */
#include "language/command_parser.h"

#include "language/ascii.h"
#include "language/number_text.h"
#include "language/sub_command.h"
#include "language/utf8_text.h"

#include <cstdint>
#include <string>

namespace {

// A bound that keeps a zero-padded counter text reasonable.
constexpr std::uint32_t maxCounterWidth = 4096;
// Only used to explain a start that SetCounter has refused. The message in FailCounter spells the
// 6 out, so the two have to agree.
constexpr std::size_t maxCounterLetters = 6;

// The letters that may stand inside a T, A or B.
bool IsChainLetter(char c)
{
    return c == 'T' || c == 'A' || c == 'B';
}

std::string_view Span(const char* first, const char* last)
{
    return std::string_view(first, static_cast<std::size_t>(last - first));
}

// "'-', ',' or ']' expected" for the stops "-,]".
std::string Expected(std::string_view stops)
{
    std::string text;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (i > 0)
            text += i + 1 == stops.size() ? " or " : ", ";
        text += '\'';
        text += stops[i];
        text += '\'';
    }
    return text + " expected";
}

// The character at `at` as written: a whole UTF-8 sequence where there is one.
std::string CharacterAt(const char* at, const char* end)
{
    const char* next = at;
    DecodeCodePoint(next, end);
    return std::string(at, next);
}

// Does not depend on the locale as isspace does, and takes bytes above 127 as they come, whether
// char is signed or not.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Only pointers into the text are kept, so the text must outlive the parser.
CommandParser::CommandParser(std::string_view text)
    : begin(text.data()), pos(text.data()), end(text.data() + text.size())
{
}

std::nullptr_t CommandParser::Fail(const char* at, std::string why)
{
    // The first failure is kept, so a later one cannot hide where the trouble began. The null
    // result lets a method that returns Owned fail and return in one statement.
    if (!errorAt) {
        errorAt = at;
        reason = std::move(why);
    }
    return nullptr;
}

bool CommandParser::Parse(std::vector<std::unique_ptr<SubCommand>>& subCommands, std::vector<unsigned>& counterIndices)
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
        // The index is taken before the push, so it is the place the counter is about to have.
        // Looking at the outermost kind is enough, because ParseChain refuses a counter inside a
        // T, A or B.
        if (sub->GetKind() == SubCommand::CounterValue)
            counterIndices.push_back(static_cast<unsigned>(subCommands.size()));
        subCommands.push_back(std::move(sub));
    }
    return true;
}

bool CommandParser::SkipTo(std::string_view stops)
{
    // The stop itself is not consumed, so the caller can see which one it was.
    while (pos != end && stops.find(*pos) == std::string_view::npos)
        ++pos;
    if (pos != end)
        return true;
    Fail(end, Expected(stops));
    return false;
}

CommandParser::Owned CommandParser::ParseLiteral()
{
    const char* first = pos;
    // Only "[" ends the run; "]" and ";" outside brackets are plain text. Parse comes here on a
    // character other than "[", so the literal is not empty.
    while (pos != end && *pos != '[')
        ++pos;
    auto literal = std::make_unique<SubCommand>(SubCommand::Literal);
    literal->SetText(Span(first, pos));
    return literal;
}

CommandParser::Owned CommandParser::ParseBracketed()
{
    if (AtEnd())
        return Fail(end, "a command letter expected");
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
    // Behind the opening bracket, "[" and "]" count as command letters: "[]]" is an escape, while
    // "[]" alone fails because its closing bracket is still expected.
    case '[':
        return ParseSimple(SubCommand::LeftBracket);
    case ']':
        return ParseSimple(SubCommand::RightBracket);
    case ';':
        return ParseSimple(SubCommand::Semicolon);
    default:
        return FailLetter(pos - 1, 0);
    }
}

// A letter that is no command letter, or (with `outer`) one that may not
// stand inside the T, A or B named by `outer`.
std::nullptr_t CommandParser::FailLetter(const char* at, char outer)
{
    const std::string inside = std::string(" is not allowed inside [") + outer + "]";
    // Without an outer letter the 0 matches none of the cases, which leaves the message about an
    // unknown letter.
    switch (outer ? *at : 0) {
    case 'C':
        return Fail(at, "a counter" + inside);
    case 'U':
    case 'L':
    case 'F':
    case 'n':
        return Fail(at, "a case switch" + inside);
    case '[':
    case ']':
    case ';':
        return Fail(at, "an escape" + inside);
    default:
        return Fail(at, "unknown letter '" + CharacterAt(at, end) + "'");
    }
}

// In "[T[A[B;x];y]1-3]" the letters T, A, B come first; the argument parts
// then close from the innermost outwards, each taking the one before as its inner.
CommandParser::Owned CommandParser::ParseChain(char letter)
{
    std::string letters(1, letter);
    while (!AtEnd() && *pos == '[') {
        ++pos;
        if (AtEnd())
            return Fail(end, "a command letter expected");
        if (!IsChainLetter(*pos))
            return FailLetter(pos, letters.back());
        letters.push_back(*pos++);
    }
    Owned inner;
    // For "[T[A;x]1-3]" letters is "TA": the search is read first, from ";x]", and then given to
    // the range, which reads "1-3]". The innermost part gets a null inner.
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
        return Fail(pos, "']' expected");
    ++pos;
    return std::make_unique<SubCommand>(static_cast<SubCommand::Kind>(kind));
}

// Why the number text from `first` to the cursor is not one: blanks, a sign
// (only "+" unless `negativeAllowed`), then digits up to the cursor.
std::nullptr_t CommandParser::FailNumber(const char* first, bool negativeAllowed)
{
    const char* p = first;
    while (p != pos && IsBlank(*p))
        ++p;
    if (p != pos && *p == '-' && !negativeAllowed)
        return Fail(p, "'-' is not allowed here");
    if (p != pos && (*p == '+' || *p == '-'))
        ++p;
    // A text with no digits ends here, such as the empty one between "-" and "]" in "[T-]".
    if (p == pos || !IsDigit(*p))
        return Fail(p, "a number expected");
    while (p != pos && IsDigit(*p))
        ++p;
    return Fail(p, "'" + CharacterAt(p, end) + "' is not allowed in a number");
}

bool CommandParser::ReadUnsigned(const char* first, std::uint32_t& value)
{
    if (ReadUnsigned32(Span(first, pos), value))
        return true;
    FailNumber(first, false);
    return false;
}

bool CommandParser::ReadSigned(const char* first, std::int32_t& value)
{
    if (ReadSigned32(Span(first, pos), value))
        return true;
    FailNumber(first, true);
    return false;
}

// An optional "-" (counting from the end) and an unsigned number that runs up
// to the next character of `stops`, where the cursor is left.
bool CommandParser::ParsePosition(bool& fromStart, std::uint32_t& value, std::string_view stops)
{
    fromStart = true;
    // This "-" is a direction and not a sign: "-3" gives fromStart false and value 3.
    if (!AtEnd() && *pos == '-') {
        fromStart = false;
        ++pos;
    }
    const char* first = pos;
    return SkipTo(stops) && ReadUnsigned(first, value);
}

CommandParser::Owned CommandParser::ParseRange(Owned inner)
{
    if (AtEnd())
        return Fail(end, "a position or ']' expected");

    SubCommand::RangeFields f; // the whole text
    if (*pos == ']') {
        ++pos;
    } else {
        // ParsePosition takes a leading "-" before it looks for a stop, so in "-5-2]" the first
        // "-" is the direction of 5 and the second one is the form.
        if (!ParsePosition(f.firstFromStart, f.first, "-,]"))
            return nullptr;
        const char form = *pos++;
        if (form == ']') {
            // A single position is stored just as "P,1" would be: "5]" gives first 5, second 1 and
            // secondIsEnd false.
            f.second = 1;
            f.secondIsEnd = false;
        } else if (!AtEnd() && *pos == ']') {
            ++pos; // "P-]" or "P,]": to the end
        } else if (form == '-') {
            if (!ParsePosition(f.secondFromStart, f.second, "]"))
                return nullptr;
            ++pos;
        } else {
            // What follows "," is a plain number with no direction, so it is read without
            // ParsePosition, and secondIsEnd tells the two forms apart.
            const char* first = pos;
            if (!SkipTo("]") || !ReadUnsigned(first, f.second))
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
        // The length is tested first, so that pos[1] and pos[2] are read only where they lie
        // inside the text.
        if (end - pos < 3 || (pos[1] != '[' && pos[1] != ']' && pos[1] != ';') || pos[2] != ']') {
            Fail(pos, "only [[], []] and [;] may stand in a search text");
            return false;
        }
        // Only the middle character of the escape is kept: "a[;]b" becomes the pattern "a;b".
        pattern.push_back(pos[1]);
        pos += 3;
    }
    if (AtEnd()) {
        Fail(end, Expected(";]"));
        return false;
    }
    if (pattern.empty()) {
        Fail(pos, "the search text is empty");
        return false;
    }
    return true;
}

CommandParser::Owned CommandParser::ParseSearch(bool takeAfter, Owned inner)
{
    if (AtEnd() || *pos != ';')
        return Fail(pos, "';' expected");
    ++pos;
    std::string pattern;
    if (!ParseSearchText(pattern))
        return nullptr;

    std::uint32_t occurrence = 1;
    bool forward = true;
    // ParseSearchText has stopped on ";" or "]", so the cursor can be read without an end check.
    // ";x]" closes here with occurrence 1, searched forward; ";x;2;e]" goes on to occurrence 2
    // with forward false.
    if (*pos++ == ';') {
        const char* first = pos;
        if (!SkipTo(";]") || !ReadUnsigned(first, occurrence))
            return nullptr;
        if (*pos++ == ';') {
            if (!AtEnd() && *pos == 'e') {
                forward = false;
                ++pos;
                if (AtEnd() || *pos != ']')
                    return Fail(pos, "']' expected");
            }
            // The part behind the second ";" may be empty: ";x;2;]" means the same as ";x;2]".
            if (AtEnd() || *pos != ']')
                return Fail(pos, "']' or 'e]' expected");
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
        return Fail(end, "a start, ':' or ']' expected");
    // These defaults serve the short forms: "[C]" is start 1, step 1 and width 0, and "[C:4]"
    // changes the width alone.
    std::string_view startText = "1";
    const char* startFirst = pos;
    const char* stepFirst = nullptr;
    std::int32_t step = 1;
    std::uint32_t width = 0;

    if (*pos != ']' && *pos != ':') {
        // The first character is taken unseen, so a sign there belongs to the start and not to the
        // step: "-5-2]" gives start -5 and step -2.
        ++pos;
        if (!SkipTo("+-:]"))
            return nullptr;
        startText = Span(startFirst, pos);
        if (*pos == '+' || *pos == '-') {
            stepFirst = pos;
            if (!SkipTo(":]") || !ReadSigned(stepFirst, step))
                return nullptr;
        }
    }
    if (*pos == ':') {
        const char* first = ++pos;
        if (!SkipTo("]") || !ReadUnsigned(first, width))
            return nullptr;
        if (width > maxCounterWidth)
            return Fail(first, "a width of at most " + std::to_string(maxCounterWidth) + " expected");
    }
    // Each way through the method arrives here with the cursor on "]", either found at once or
    // reached by SkipTo.
    ++pos; // the closing "]"

    auto counter = std::make_unique<SubCommand>(SubCommand::CounterValue);
    // A refusal of the step points at the step where one was written, else at the start.
    if (!counter->SetCounter(startText, step, width))
        return FailCounter(startText, stepFirst ? stepFirst : startFirst, step);
    return counter;
}

// Why a start text and step make no counter.
CommandParser::Owned CommandParser::FailCounter(std::string_view startText, const char* stepFirst,
                                                std::int32_t step)
{
    const char* const startFirst = startText.data();
    std::int32_t number = 0;
    // The start is a number, so the step is what gets the blame.
    if (ReadSigned32(startText, number))
        return Fail(stepFirst, "a step of 0 is not allowed");
    // Taken by reference, because the address of the character inside the command text is the
    // error position; a copy would have an address outside it.
    for (const char& c : startText) {
        if (!IsAsciiLetter(c))
            return Fail(&c, "a counter starts at a number or at letters a to z");
    }
    if (step < 1)
        return Fail(stepFirst, "a counter of letters needs a step of 1 or more");
    // Points at the seventh letter, the first one too many.
    if (startText.size() > maxCounterLetters)
        return Fail(startFirst + maxCounterLetters, "a counter starts at 6 letters at most");
    return Fail(startFirst, "bad counter");
}
