#pragma once

#include <cstddef>
#include <string_view>

#include "language/case_mode.h"

class LineBuffer;

// Case conversion of UTF-8 text by Unicode's simple case mappings (one code
// point to one), with Unicode letters for the words of Capitalized. Bytes
// that are not part of a well-formed sequence pass unchanged.
void AppendUnicodeConverted(std::string_view text, CaseMode mode, LineBuffer& out);
// The same for a part of a longer text, Capitalized going on from `state`.
// A part begins and ends where code points do.
void AppendUnicodeConverted(std::string_view text, CaseMode mode, LineBuffer& out, WordState& state);

// Converts valid UTF-8 `text` in place by Upper or Lower, as far as each
// code point's mapping is as long as the code point: gives the offset of the
// first one whose mapping is longer or shorter (the text before it
// converted, the rest untouched), or `size` when the whole text is done.
// Capitalized is not done in place (0).
std::size_t ConvertUnicodeInPlace(char* text, std::size_t size, CaseMode mode);
// The same code point by code point, where ConvertUnicodeInPlace takes 32
// bytes at a time when the processor can: the two give the same.
std::size_t ConvertUnicodeInPlaceByCodePoints(char* text, std::size_t size, CaseMode mode);

// Capitalized of valid UTF-8 lines in place, each line after an LF starting
// its words afresh and the text in `state`, as far as each code point's
// mapping is as long as the code point: gives the offset of the first one
// whose mapping is longer or shorter (the text before it converted, the
// rest untouched) with `state` there, or `size` when the whole text is done.
std::size_t CapitalizeUnicodeInPlace(char* text, std::size_t size, WordState& state);
// The same code point by code point: the two give the same.
std::size_t CapitalizeUnicodeInPlaceByCodePoints(char* text, std::size_t size, WordState& state);

// The simple mappings and the letter test for one code point.
char32_t UnicodeUpper(char32_t cp);
char32_t UnicodeLower(char32_t cp);
bool IsUnicodeLetter(char32_t cp);
