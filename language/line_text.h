#pragma once

#include <string_view>

#include "language/utf8_text.h"

// How the characters of one line are counted and case-converted.
enum class LineText : unsigned char {
    // 8-bit characters, ASCII letters only: every line in bytes mode, and a
    // line that is not valid UTF-8.
    Bytes,
    // An ASCII line taken as UTF-8: bytes and code points are the same, but
    // literal text of the command that is not ASCII converts as Unicode.
    Ascii,
    // Valid UTF-8 with characters beyond ASCII: code points, Unicode case.
    Utf8,
};

// What the caller already knows of a line's bytes, found out for many lines at once.
enum class KnownText : unsigned char {
    Nothing,
    Ascii,
    ValidUtf8,
};

// The kind of `line` when UTF-8 lines are taken as code points.
inline LineText ClassifyLine(std::string_view line, KnownText known = KnownText::Nothing)
{
    if (known == KnownText::Ascii || IsAscii(line))
        return LineText::Ascii;
    return known == KnownText::ValidUtf8 || IsValidUtf8(line) ? LineText::Utf8 : LineText::Bytes;
}
