#pragma once

#include <cstdint>
#include <string_view>

// Decimal number readers for command texts, independent of the locale.
// Accepted form: optional leading blanks (space, \t, \n, \v, \f, \r), an
// optional sign, then one or more digits that run to the end of `text`.
// Values out of range saturate to the 32-bit limits. Both return false for
// any other text and leave `value` unchanged then.

bool ReadSigned32(std::string_view text, std::int32_t& value);

// As above, but a '-' sign is refused: a negative count is never meant.
bool ReadUnsigned32(std::string_view text, std::uint32_t& value);
