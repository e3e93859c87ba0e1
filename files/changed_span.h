#pragma once

#include <cstddef>
#include <string_view>

// How the characters of a line are told apart when old and new text are
// compared: code points for a line shown as UTF-8, bytes for one shown in
// Latin-1 or taken as 8-bit bytes.
enum class SpanUnit : unsigned char { CodePoints, Bytes };

// The part of a line that a command changed: the old and the new text agree
// before `begin` and after their own ends. Offsets in bytes, and the same
// places counted in characters of the unit compared (what a row shows).
struct ChangedSpan {
    std::size_t begin = 0;
    std::size_t oldEnd = 0;
    std::size_t newEnd = 0;
    std::size_t beginChars = 0;
    std::size_t oldEndChars = 0;
    std::size_t newEndChars = 0;

    bool Unchanged() const { return begin == oldEnd && begin == newEnd; }
};

// The longest common start of both texts, then the longest common end of
// what remains, so the two never overlap ("aa" to "aaa" inserts the third
// "a"). With CodePoints, both texts must be valid UTF-8; a boundary never
// splits a code point.
ChangedSpan FindChangedSpan(std::string_view oldText, std::string_view newText, SpanUnit unit);
