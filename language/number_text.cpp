/*
 * Parses decimal text in two stages. One scan turns blanks, sign and digits into a sign and a
 * capped magnitude, and each public reader then clamps that to its own 32-bit range. The output is
 * written only after the whole text has been accepted.
 */
#include "language/number_text.h"

#include <limits>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct Magnitude {
    bool valid = false;
    bool negative = false;
    std::uint64_t value = 0; // capped just above the 32-bit range
};

Magnitude ReadMagnitude(std::string_view text)
{
    // At most 2^33 * 10 + 9 is formed before capping, so the 64-bit value cannot wrap however many
    // digits follow, and a capped value still lies beyond both 32-bit ranges.
    constexpr std::uint64_t cap = std::uint64_t{1} << 33;
    Magnitude result;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        result.negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return result;
    for (; i < text.size(); ++i) {
        // Characters below '0' wrap to large values ('/' gives 255), so one comparison rejects
        // both sides.
        const unsigned digit = static_cast<unsigned char>(text[i] - '0');
        if (digit > 9)
            return result;
        result.value = result.value * 10 + digit;
        if (result.value > cap)
            result.value = cap;
    }
    result.valid = true;
    return result;
}

} // namespace

bool ReadSigned32(std::string_view text, std::int32_t& value)
{
    const Magnitude m = ReadMagnitude(text);
    if (!m.valid)
        return false;
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    std::int64_t v = m.negative ? -static_cast<std::int64_t>(m.value) : static_cast<std::int64_t>(m.value);
    if (v < lowest)
        v = lowest;
    if (v > highest)
        v = highest;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool ReadUnsigned32(std::string_view text, std::uint32_t& value)
{
    const Magnitude m = ReadMagnitude(text);
    // The sign alone decides, so "-0" is refused too.
    if (!m.valid || m.negative)
        return false;
    constexpr std::uint64_t highest = std::numeric_limits<std::uint32_t>::max();
    value = static_cast<std::uint32_t>(m.value > highest ? highest : m.value);
    return true;
}
