#include "language/unicode_case.h"

#include <utf8proc.h>

#include <cstdint>

#include "language/ascii.h"
#include "language/line_buffer.h"
#include "language/utf8_text.h"

namespace {

// The mappings of the code points below U+0800 (the Latin, Greek, Cyrillic,
// Hebrew and Arabic blocks), looked up once: most accented text stays there.
struct SmallTable {
    static constexpr char32_t size = 0x800;
    char32_t upper[size];
    char32_t lower[size];
    bool letter[size];

    SmallTable()
    {
        for (char32_t cp = 0; cp < size; ++cp) {
            const utf8proc_int32_t c = static_cast<utf8proc_int32_t>(cp);
            upper[cp] = static_cast<char32_t>(utf8proc_toupper(c));
            // utf8proc gives U+1E9E for U+00DF, which has no simple upper
            // case mapping in Unicode's data (its full mapping is "SS").
            if (cp == 0xDF)
                upper[cp] = cp;
            lower[cp] = static_cast<char32_t>(utf8proc_tolower(c));
            const utf8proc_category_t category = utf8proc_category(c);
            letter[cp] = category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
        }
    }
};

const SmallTable& Table()
{
    static const SmallTable table;
    return table;
}

char32_t Map(char32_t cp, CaseMode mode)
{
    return mode == CaseMode::Upper ? UnicodeUpper(cp) : UnicodeLower(cp);
}

// Writes `cp`, or the raw byte DecodeCodePoint stood it for.
std::size_t Put(char32_t cp, char* out)
{
    if (cp >= kRawByte) {
        out[0] = static_cast<char>(cp - kRawByte);
        return 1;
    }
    return EncodeCodePoint(cp, out);
}

// Upper or Lower: every code point through its mapping. A mapping may take
// up to one byte more per code point (U+0250 to U+2C6F), so the room asked
// for is twice the text.
void MapEach(std::string_view text, CaseMode mode, LineBuffer& out)
{
    char* const start = out.Room(2 * text.size());
    char* to = start;
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from != end) {
        const char c = *from;
        if (static_cast<unsigned char>(c) < 0x80) {
            *to++ = mode == CaseMode::Upper ? ToAsciiUpper(c) : ToAsciiLower(c);
            ++from;
            continue;
        }
        const char32_t cp = DecodeCodePoint(from, end);
        to += Put(cp < kRawByte ? Map(cp, mode) : cp, to);
    }
    out.Commit(static_cast<std::size_t>(to - start));
}

// Capitalized: the first code point goes up whatever it is, the rest of its
// word of letters down; non-letters then pass until the next letter, which
// starts a word again.
void Capitalize(std::string_view text, LineBuffer& out)
{
    char* const start = out.Room(2 * text.size());
    char* to = start;
    const char* from = text.data();
    const char* const end = from + text.size();
    enum { WordStart, InWord, BetweenWords } state = WordStart;
    while (from != end) {
        const char32_t cp = DecodeCodePoint(from, end);
        const bool letter = cp < kRawByte && IsUnicodeLetter(cp);
        if (state == WordStart) {
            to += Put(cp < kRawByte ? UnicodeUpper(cp) : cp, to);
            state = InWord;
            continue;
        }
        if (state == InWord && letter) {
            to += Put(UnicodeLower(cp), to);
            continue;
        }
        if (letter) {
            to += Put(UnicodeUpper(cp), to);
            state = InWord;
            continue;
        }
        to += Put(cp, to);
        state = BetweenWords;
    }
    out.Commit(static_cast<std::size_t>(to - start));
}

}  // namespace

char32_t UnicodeUpper(char32_t cp)
{
    if (cp < SmallTable::size)
        return Table().upper[cp];
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp)));
}

char32_t UnicodeLower(char32_t cp)
{
    if (cp < SmallTable::size)
        return Table().lower[cp];
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}

bool IsUnicodeLetter(char32_t cp)
{
    if (cp < SmallTable::size)
        return Table().letter[cp];
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

void AppendUnicodeConverted(std::string_view text, CaseMode mode, LineBuffer& out)
{
    switch (mode) {
    case CaseMode::Normal:
        out.Append(text);
        break;
    case CaseMode::Upper:
    case CaseMode::Lower:
        MapEach(text, mode, out);
        break;
    case CaseMode::Capitalized:
        Capitalize(text, out);
        break;
    }
}
