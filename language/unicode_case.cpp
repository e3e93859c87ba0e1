#include "language/unicode_case.h"

#include <utf8proc.h>

#include <cstdint>
#include <cstring>

#include "language/ascii.h"
#include "language/line_buffer.h"
#include "language/utf8_text.h"

namespace {

// The mappings and letters of the Basic Multilingual Plane (every code point
// of one to three bytes), looked up once. kAsk stands for a mapping that
// leaves the plane, which utf8proc then gives.
struct PlaneTable {
    static constexpr char32_t size = 0x10000;
    static constexpr char16_t kAsk = 0xFFFF;
    char16_t upper[size];
    char16_t lower[size];
    bool letter[size];

    PlaneTable()
    {
        for (char32_t cp = 0; cp < size; ++cp) {
            upper[cp] = Stored(Upper(cp));
            lower[cp] = Stored(static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp))));
            letter[cp] = Letter(cp);
        }
    }

    static char32_t Upper(char32_t cp)
    {
        // utf8proc gives U+1E9E for U+00DF, which has no simple upper case
        // mapping in Unicode's data (its full mapping is "SS").
        if (cp == 0xDF)
            return cp;
        return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp)));
    }
    static bool Letter(char32_t cp)
    {
        const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
        return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
    }
    static char16_t Stored(char32_t mapped) { return mapped < kAsk ? static_cast<char16_t>(mapped) : kAsk; }
};

const PlaneTable& Table()
{
    static const PlaneTable table;
    return table;
}

// Decodes the code point at `from` (below `end`) and gives its length in
// bytes; a byte that starts no well-formed sequence gives kRawByte + the
// byte, length 1. Two- and three-byte forms are decoded here, the rest by
// DecodeCodePoint.
inline char32_t Decode(const char* from, const char* end, std::size_t& length)
{
    const unsigned char b0 = static_cast<unsigned char>(from[0]);
    if (b0 < 0x80) {
        length = 1;
        return b0;
    }
    if (b0 >= 0xC2 && b0 < 0xE0 && end - from >= 2) {
        const unsigned char b1 = static_cast<unsigned char>(from[1]);
        if ((b1 & 0xC0u) == 0x80u) {
            length = 2;
            return (char32_t(b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
        }
    } else if (b0 >= 0xE0 && b0 < 0xF0 && end - from >= 3) {
        const unsigned char b1 = static_cast<unsigned char>(from[1]);
        const unsigned char b2 = static_cast<unsigned char>(from[2]);
        if ((b1 & 0xC0u) == 0x80u && (b2 & 0xC0u) == 0x80u) {
            const char32_t cp = (char32_t(b0 & 0x0Fu) << 12) | (char32_t(b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                length = 3;
                return cp;
            }
        }
    }
    const char* at = from;
    const char32_t cp = DecodeCodePoint(at, end);
    length = static_cast<std::size_t>(at - from);
    return cp;
}

inline char32_t Upper(const PlaneTable& table, char32_t cp)
{
    if (cp < PlaneTable::size && table.upper[cp] != PlaneTable::kAsk)
        return table.upper[cp];
    return cp >= kRawByte ? cp : PlaneTable::Upper(cp);
}

inline char32_t Lower(const PlaneTable& table, char32_t cp)
{
    if (cp < PlaneTable::size && table.lower[cp] != PlaneTable::kAsk)
        return table.lower[cp];
    return cp >= kRawByte ? cp : static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}

inline bool Letter(const PlaneTable& table, char32_t cp)
{
    if (cp < PlaneTable::size)
        return table.letter[cp];
    return cp < kRawByte && PlaneTable::Letter(cp);
}

// Writes `mapped`, the mapping of the `length` bytes at `from`: those bytes
// themselves when the mapping changes nothing (a raw byte among them).
inline char* Put(char32_t mapped, char32_t cp, const char* from, std::size_t length, char* to)
{
    if (mapped == cp) {
        switch (length) {  // no library call for so few bytes
        case 4:
            to[3] = from[3];
            [[fallthrough]];
        case 3:
            to[2] = from[2];
            [[fallthrough]];
        case 2:
            to[1] = from[1];
            [[fallthrough]];
        default:
            to[0] = from[0];
        }
        return to + length;
    }
    return to + EncodeCodePoint(mapped, to);
}

// Eight ASCII bytes in `word` with their letters from `first` to `first` +
// 25 switched to the other case, all at once: no byte carries into the next.
template <char first>
inline std::uint64_t SwitchLetters(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t fromFirst = word + (0x80 - first) * kOnes;
    const std::uint64_t pastLast = word + (0x80 - (first + 26)) * kOnes;
    return word ^ (((fromFirst ^ pastLast) & kHigh) >> 2);
}

// Upper or Lower: every code point through its mapping, runs of ASCII eight
// bytes at a time. A mapping may take up to one byte more per code point
// (U+0250 to U+2C6F), so the room asked for is twice the text.
template <CaseMode mode>
void MapEach(std::string_view text, LineBuffer& out)
{
    constexpr char kFirst = mode == CaseMode::Upper ? 'a' : 'A';
    const PlaneTable& table = Table();
    char* const start = out.Room(2 * text.size());
    char* to = start;
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from != end) {
        if (static_cast<unsigned char>(*from) < 0x80) {
            std::uint64_t word;
            while (end - from >= 8 && (std::memcpy(&word, from, 8), (word & 0x8080808080808080ull) == 0)) {
                word = SwitchLetters<kFirst>(word);
                std::memcpy(to, &word, 8);
                from += 8;
                to += 8;
            }
            if (from == end || static_cast<unsigned char>(*from) >= 0x80)
                continue;
            const char c = *from++;
            *to++ = mode == CaseMode::Upper ? ToAsciiUpper(c) : ToAsciiLower(c);
            continue;
        }
        std::size_t length = 0;
        const char32_t cp = Decode(from, end, length);
        const char32_t mapped = mode == CaseMode::Upper ? Upper(table, cp) : Lower(table, cp);
        to = Put(mapped, cp, from, length, to);
        from += length;
    }
    out.Commit(static_cast<std::size_t>(to - start));
}

// Capitalized: the first code point goes up whatever it is, the rest of its
// word of letters down; non-letters then pass until the next letter, which
// starts a word again.
void Capitalize(std::string_view text, LineBuffer& out, WordState& state)
{
    const PlaneTable& table = Table();
    char* const start = out.Room(2 * text.size());
    char* to = start;
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from != end) {
        std::size_t length = 0;
        const char32_t cp = Decode(from, end, length);
        const bool letter = Letter(table, cp);
        char32_t mapped = cp;
        if (state == WordState::WordStart || (state == WordState::BetweenWords && letter)) {
            mapped = Upper(table, cp);
            state = WordState::InWord;
        } else if (state == WordState::InWord && letter) {
            mapped = Lower(table, cp);
        } else {
            state = WordState::BetweenWords;
        }
        to = Put(mapped, cp, from, length, to);
        from += length;
    }
    out.Commit(static_cast<std::size_t>(to - start));
}

}  // namespace

char32_t UnicodeUpper(char32_t cp)
{
    return Upper(Table(), cp);
}

char32_t UnicodeLower(char32_t cp)
{
    return Lower(Table(), cp);
}

bool IsUnicodeLetter(char32_t cp)
{
    return Letter(Table(), cp);
}

void AppendUnicodeConverted(std::string_view text, CaseMode mode, LineBuffer& out)
{
    WordState state = WordState::WordStart;
    AppendUnicodeConverted(text, mode, out, state);
}

void AppendUnicodeConverted(std::string_view text, CaseMode mode, LineBuffer& out, WordState& state)
{
    switch (mode) {
    case CaseMode::Normal:
        out.Append(text);
        break;
    case CaseMode::Upper:
        MapEach<CaseMode::Upper>(text, out);
        break;
    case CaseMode::Lower:
        MapEach<CaseMode::Lower>(text, out);
        break;
    case CaseMode::Capitalized:
        Capitalize(text, out, state);
        break;
    }
}
