/*
 * Keeps a counter's current value as a 32-bit number and turns it into decimal digits or letters.
 * Numeric counters refresh their cached digits whenever the value is set, whether by stepping,
 * resetting or jumping to a row. Alphabetic ones leave that cache alone and build their letters on
 * request, then apply the upper-case mask taken from the start text.
 */
#include "language/counter.h"

#include "language/ascii.h"
#include "language/line_buffer.h"

#include <charconv>
#include <cstring>
#include <iterator>

namespace {

// Two's complement wrap-around without signed overflow.
std::int32_t Wrap(std::uint32_t value)
{
    // The upper half is mapped through its complement, so no step leaves the signed range:
    // 0xFFFFFFFF gives -0 - 1 = -1.
    return value <= 0x7FFFFFFFu ? static_cast<std::int32_t>(value)
                                : -static_cast<std::int32_t>(~value) - 1;
}

// 2147483647 needs 7 letters.
using LetterBuffer = char[8];

// Writes the letters of `n` right-aligned into `buffer` (none when n <= 0)
// and returns the first one.
char* WriteLetters(std::int32_t n, LetterBuffer& buffer)
{
    char* first = std::end(buffer);
    while (n > 0 && first != buffer) {
        const std::int32_t r = n % 26;
        *--first = r != 0 ? static_cast<char>('a' + r - 1) : 'z';
        // There is no zero digit, so a remainder of 0 is written as 'z' and borrows one from the
        // quotient: 52 gives 'z', then 2 - 1 = 1 gives 'a', hence "az".
        n = n / 26 - (r == 0 ? 1 : 0);
    }
    return first;
}

} // namespace

Counter::Counter(std::int32_t startValue, std::int32_t stepValue)
    : start(startValue), step(stepValue), numeric(true), current(startValue)
{
    if (step == 0)
        throw BadFormat();
    WriteNumberText();
}

Counter::Counter(std::string_view letters, std::int32_t stepValue)
    : start(0), step(stepValue), numeric(false), current(0)
{
    if (letters.empty())
        throw BadFormat();
    for (char c : letters)
        if (!IsAsciiLetter(c))
            throw BadFormat();
    if (step <= 0)
        throw BadFormat();
    // Must come before the copy into `lower`, which holds just this many letters.
    if (letters.size() > maxLetters)
        throw BadFormat();

    const std::size_t length = letters.size();
    upperMask.reset(new bool[length]);
    maskLength = length;
    char lower[maxLetters];
    for (std::size_t i = 0; i < length; ++i) {
        upperMask[i] = IsAsciiUpper(letters[i]);
        lower[i] = ToAsciiLower(letters[i]);
    }
    start = current = LettersToNumber(std::string_view(lower, length));
}

std::string Counter::LetterText() const
{
    LineBuffer text;
    AppendLetterText(text);
    return std::string(text.View());
}

void Counter::AppendLetterText(LineBuffer& out) const
{
    LetterBuffer buffer;
    char* const first = WriteLetters(current, buffer);
    const std::size_t length = static_cast<std::size_t>(std::end(buffer) - first);
    // The text may outgrow the mask, and letters beyond it stay lower case: "Zz" steps to "Aaa".
    for (std::size_t i = 0; i < length && i < maskLength; ++i)
        if (upperMask[i])
            first[i] = ToAsciiUpper(first[i]);
    out.Append(first, length);
}

void Counter::Advance()
{
    const std::int32_t previous = current;
    current = Wrap(static_cast<std::uint32_t>(current) + static_cast<std::uint32_t>(step));
    if (!numeric)
        return;
    // The digits can be bumped in place only if the value was not negative and did not wrap;
    // 2147483647 becomes negative and is written afresh.
    if (step == 1 && previous >= 0 && current > previous)
        CountNumberTextUp();
    else
        WriteNumberText();
}

void Counter::Reset()
{
    current = start;
    if (numeric)
        WriteNumberText();
}

void Counter::WriteNumberText()
{
    char digits[sizeof numberText];
    const std::size_t length = static_cast<std::size_t>(std::to_chars(digits, std::end(digits), current).ptr - digits);
    // Bytes before `numberStart` may be stale, as readers start there.
    numberStart = sizeof numberText - length;
    std::memcpy(numberText + numberStart, digits, length);
}

// Adds one to the digits of a value that is not negative and stays in range.
void Counter::CountNumberTextUp()
{
    for (std::size_t i = sizeof numberText; i-- > numberStart;) {
        if (numberText[i] != '9') {
            ++numberText[i];
            return;
        }
        numberText[i] = '0';
    }
    // Reached only when every digit was 9: "99" has become "00" and now gains a leading 1.
    numberText[--numberStart] = '1';
}

void Counter::PlaceAt(std::size_t row)
{
    // Only the low 32 bits matter, so a negative step works as its unsigned image: start 10, step
    // -2, row 3 gives 4.
    const std::uint64_t steps = static_cast<std::uint64_t>(row) * static_cast<std::uint32_t>(step);
    current = Wrap(static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(steps));
    if (numeric)
        WriteNumberText();
}

std::int32_t Counter::LettersToNumber(std::string_view letters)
{
    // Unsigned, so that long texts wrap with defined behaviour; "ab" gives 1 * 26 + 2 = 28.
    std::uint32_t n = 0;
    for (char c : letters)
        n = n * 26u + static_cast<std::uint32_t>(c - 'a' + 1);
    return Wrap(n);
}

std::string Counter::NumberToLetters(std::int32_t n)
{
    LetterBuffer buffer;
    char* const first = WriteLetters(n, buffer);
    return std::string(first, std::end(buffer));
}
