#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Reading UTF-8 text by code points. Valid means the strict form: shortest
// encodings only, no surrogates, nothing above U+10FFFF.

// True when no byte has its high bit set; eight bytes at a time.
inline bool IsAscii(std::string_view text)
{
    const char* p = text.data();
    std::size_t n = text.size();
    std::uint64_t high = 0;
    for (; n >= 32; n -= 32, p += 32) {
        std::uint64_t w[4];
        std::memcpy(w, p, sizeof w);
        high |= w[0] | w[1] | w[2] | w[3];
        if (high & 0x8080808080808080ull)
            return false;
    }
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        high |= w;
    }
    for (; n > 0; --n, ++p)
        high |= static_cast<unsigned char>(*p);
    return (high & 0x8080808080808080ull) == 0;
}

bool IsValidUtf8(std::string_view text);
// The offset of the first byte of `text` that starts no well-formed
// sequence; text.size() when the whole text is valid UTF-8.
std::size_t FirstInvalidUtf8(std::string_view text);
// The bytes at the end of `text` that may start a sequence the bytes after
// it complete: up to three, from the last byte that is no continuation byte.
std::size_t UnfinishedUtf8Tail(std::string_view text);

inline bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The number of code points in valid UTF-8 `text`.
std::size_t CountCodePoints(std::string_view text);

// The byte offset of the code point `count` code points after the one at
// byte offset `from` in valid UTF-8 `text`; text.size() when the text ends first.
std::size_t SkipCodePoints(std::string_view text, std::size_t from, std::size_t count);

// The byte offset of the code point `count` code points before byte offset
// `from` (which lies on a code point boundary); 0 when the text begins first.
std::size_t SkipCodePointsBack(std::string_view text, std::size_t from, std::size_t count);

// What DecodeCodePoint gives for a byte that does not start a well-formed
// sequence: this value plus the byte.
constexpr char32_t kRawByte = 0x110000;

// Decodes the code point at `at` (below `end`) and moves `at` past it; a
// byte that starts no well-formed sequence gives kRawByte + the byte.
char32_t DecodeCodePoint(const char*& at, const char* end);

// Writes `cp` at `out` (room for 4 bytes); returns the number of bytes.
inline std::size_t EncodeCodePoint(char32_t cp, char* out)
{
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}
