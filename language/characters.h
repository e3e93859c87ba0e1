#pragma once

// How the characters of a line are taken.
enum class Characters : unsigned char {
    // A line that is valid UTF-8 is a sequence of Unicode code points with
    // Unicode's simple case mappings; any other line is 8-bit bytes.
    Utf8WhereValid = 0,
    // Every line is 8-bit bytes; only the ASCII letters have a case.
    Bytes = 1,
};
