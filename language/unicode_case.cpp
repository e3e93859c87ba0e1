#include "language/unicode_case.h"

#include <utf8proc.h>

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LNW_VECTOR_CASE
#endif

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
    // For the mapping in place: the two bytes of the mapping of each two-byte
    // code point (0 when the mapping has another length), and whether the 64
    // three-byte code points of each group of that length all map to
    // themselves.
    static constexpr char32_t kTwoByteEnd = 0x800;
    static constexpr char32_t kGroups = size >> 6;
    std::uint16_t upperPair[kTwoByteEnd];
    std::uint16_t lowerPair[kTwoByteEnd];
    bool upperKeepsGroup[kGroups];
    bool lowerKeepsGroup[kGroups];
    // The same mappings of two-byte code points as their bytes lie in
    // memory, indexed by the two bytes so read with the bits that every
    // such code point has alike left out: [kDown] to lower case, [kUp] to
    // upper case, so that a bit can pick the one or the other.
    static constexpr std::uint16_t kRawPairBits = 0x3F1F;
    static constexpr unsigned kDown = 0;
    static constexpr unsigned kUp = 1;
    std::uint16_t rawPair[2][kRawPairBits + 1];
    // For each lead byte E0 to EF, the lowest second byte from which on every
    // group of that lead keeps its code points (0xC0: none does), for the
    // test of 32 bytes at a time.
    unsigned char upperKeepsFrom[16];
    unsigned char lowerKeepsFrom[16];
    // `letter` a bit a code point, for lookups that stay in the cache, and
    // for each two-byte code point indexed as rawPair is.
    std::uint64_t letterBits[size / 64];
    bool rawLetter[kRawPairBits + 1];

    PlaneTable()
    {
        for (char32_t cp = 0; cp < size; ++cp) {
            upper[cp] = Stored(Upper(cp));
            lower[cp] = Stored(Lower(cp));
            letter[cp] = Letter(cp);
        }
        for (char32_t cp = 0; cp < size; ++cp) {
            if (cp % 64 == 0)
                letterBits[cp / 64] = 0;
            letterBits[cp / 64] |= std::uint64_t(letter[cp]) << (cp % 64);
        }
        for (char32_t cp = 0; cp < kTwoByteEnd; ++cp) {
            upperPair[cp] = Pair(cp, Upper(cp));
            lowerPair[cp] = Pair(cp, Lower(cp));
        }
        for (char32_t cp = 0x80; cp < kTwoByteEnd; ++cp) {
            const std::uint16_t raw = RawBytes(Pair(cp, cp)) & kRawPairBits;
            rawPair[kUp][raw] = RawBytes(upperPair[cp]);
            rawPair[kDown][raw] = RawBytes(lowerPair[cp]);
            rawLetter[raw] = letter[cp];
        }
        for (char32_t group = 0; group < kGroups; ++group) {
            upperKeepsGroup[group] = lowerKeepsGroup[group] = true;
            for (char32_t cp = group << 6; cp < (group + 1) << 6; ++cp) {
                upperKeepsGroup[group] = upperKeepsGroup[group] && Upper(cp) == cp;
                lowerKeepsGroup[group] = lowerKeepsGroup[group] && Lower(cp) == cp;
            }
        }
        for (unsigned lead = 0; lead < 16; ++lead) {
            upperKeepsFrom[lead] = KeepsFrom(upperKeepsGroup, lead);
            lowerKeepsFrom[lead] = KeepsFrom(lowerKeepsGroup, lead);
        }
    }

    static unsigned char KeepsFrom(const bool* keepsGroup, unsigned lead)
    {
        unsigned second = 0xC0;
        while (second > 0x80 && keepsGroup[(lead << 6) | ((second - 1) & 0x3Fu)])
            --second;
        return static_cast<unsigned char>(second);
    }

    static char32_t Upper(char32_t cp)
    {
        // utf8proc gives U+1E9E for U+00DF, which has no simple upper case
        // mapping in Unicode's data (its full mapping is "SS").
        if (cp == 0xDF)
            return cp;
        return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp)));
    }
    static char32_t Lower(char32_t cp)
    {
        return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
    }
    // The two-byte form of `mapped`, the mapping of two-byte `cp`; 0 when
    // `cp` is not of two bytes or `mapped` is not.
    static std::uint16_t Pair(char32_t cp, char32_t mapped)
    {
        if (cp < 0x80 || mapped < 0x80 || mapped >= kTwoByteEnd)
            return 0;
        return static_cast<std::uint16_t>(((0xC0u | (mapped >> 6)) << 8) | (0x80u | (mapped & 0x3Fu)));
    }
    // The two bytes of `pair` (the lead in its high half; 0 for none), the
    // lead first in memory, as a number.
    static std::uint16_t RawBytes(std::uint16_t pair)
    {
        const unsigned char bytes[2] = {static_cast<unsigned char>(pair >> 8), static_cast<unsigned char>(pair)};
        std::uint16_t raw;
        std::memcpy(&raw, bytes, 2);
        return raw;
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
    return cp >= kRawByte ? cp : PlaneTable::Lower(cp);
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

// Upper or Lower of valid UTF-8 in place, code point by code point from
// `p` (where one starts) until one starts at or after `stop` or one's mapping
// has another length: gives where it ended, `stopped` set in the latter
// case. Runs of ASCII go eight bytes at a time, two-byte code points
// through a table of their mapped bytes, three-byte ones by groups of 64 of
// which most have no case at all (CJK, Hangul).
template <CaseMode mode>
unsigned char* MapCodePointsInPlace(unsigned char* p, unsigned char* stop, unsigned char* end, bool& stopped)
{
    constexpr char kFirst = mode == CaseMode::Upper ? 'a' : 'A';
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const PlaneTable& table = Table();
    const std::uint16_t* const pairs = mode == CaseMode::Upper ? table.upperPair : table.lowerPair;
    const bool* const keepsGroup = mode == CaseMode::Upper ? table.upperKeepsGroup : table.lowerKeepsGroup;
    while (p < stop) {
        const unsigned char b0 = *p;
        if (b0 < 0x80) {
            std::uint64_t word;
            while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & kHigh) == 0)) {
                word = SwitchLetters<kFirst>(word);
                std::memcpy(p, &word, 8);
                p += 8;
            }
            for (; p != end && *p < 0x80; ++p) {
                const char c = static_cast<char>(*p);
                *p = static_cast<unsigned char>(mode == CaseMode::Upper ? ToAsciiUpper(c) : ToAsciiLower(c));
            }
            continue;
        }
        if (b0 < 0xE0) {
            const std::uint16_t pair = pairs[(char32_t(b0 & 0x1Fu) << 6) | (p[1] & 0x3Fu)];
            if (pair == 0)
                break;
            p[0] = static_cast<unsigned char>(pair >> 8);
            p[1] = static_cast<unsigned char>(pair);
            p += 2;
            continue;
        }
        const std::size_t length = b0 < 0xF0 ? 3 : 4;
        if (length == 3 && keepsGroup[(char32_t(b0 & 0x0Fu) << 6) | (p[1] & 0x3Fu)]) {
            p += 3;
            continue;
        }
        const char* from = reinterpret_cast<const char*>(p);
        const char32_t cp = DecodeCodePoint(from, reinterpret_cast<const char*>(end));
        const char32_t mapped = mode == CaseMode::Upper ? Upper(table, cp) : Lower(table, cp);
        if (mapped != cp) {
            char encoded[4];
            if (EncodeCodePoint(mapped, encoded) != length)
                break;
            std::memcpy(p, encoded, length);
        }
        p += length;
    }
    stopped = p < stop;
    return p;
}

#ifdef LNW_VECTOR_CASE

bool HasWideCase()
{
    static const bool has =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    return has;
}

#define LNW_WIDE __attribute__((target("avx2,bmi,bmi2")))

// Where the two-byte code points of the 32 bytes at `p` start, and whether
// the block holds a three-byte code point of a group with case or a
// four-byte one (`cased`), which the block mapping does not take.
LNW_WIDE inline unsigned TwoByteLeads(const unsigned char* p, __m256i keepsFromLead, bool& cased)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const __m256i high4 = _mm256_and_si256(bytes, _mm256_set1_epi8(static_cast<char>(0xF0)));
    const __m256i isLead3 = _mm256_cmpeq_epi8(high4, _mm256_set1_epi8(static_cast<char>(0xE0)));
    const __m256i isLead4 = _mm256_cmpeq_epi8(high4, _mm256_set1_epi8(static_cast<char>(0xF0)));
    const __m256i threshold = _mm256_shuffle_epi8(keepsFromLead, _mm256_and_si256(bytes, _mm256_set1_epi8(0x0F)));
    const __m256i keeps3 = _mm256_cmpeq_epi8(_mm256_max_epu8(next, threshold), next);
    const __m256i withCase = _mm256_or_si256(_mm256_andnot_si256(keeps3, isLead3), isLead4);
    cased = !_mm256_testz_si256(withCase, withCase);
    const __m256i top3 = _mm256_and_si256(bytes, _mm256_set1_epi8(static_cast<char>(0xE0)));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(top3, _mm256_set1_epi8(static_cast<char>(0xC0)))));
}

// The ASCII letters from `p` to `end` switched to the other case, 32 bytes
// at a time; other bytes are left as they are.
template <CaseMode mode>
LNW_WIDE void SwitchAsciiLetters(unsigned char* p, unsigned char* end)
{
    const __m256i beforeFirst = _mm256_set1_epi8(mode == CaseMode::Upper ? 'a' - 1 : 'A' - 1);
    const __m256i afterLast = _mm256_set1_epi8(mode == CaseMode::Upper ? 'z' + 1 : 'Z' + 1);
    const __m256i caseBit = _mm256_set1_epi8(0x20);
    for (; end - p >= 32; p += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i letters =
            _mm256_and_si256(_mm256_cmpgt_epi8(bytes, beforeFirst), _mm256_cmpgt_epi8(afterLast, bytes));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                            _mm256_xor_si256(bytes, _mm256_and_si256(letters, caseBit)));
    }
    for (; p != end; ++p) {
        const char c = static_cast<char>(*p);
        *p = static_cast<unsigned char>(mode == CaseMode::Upper ? ToAsciiUpper(c) : ToAsciiLower(c));
    }
}

// The two-byte code points starting at the bits of `leads` from `p` on,
// through the table of their bytes as they lie, until one whose mapping has
// another length: gives where that one starts, or null.
LNW_WIDE inline unsigned char* MapTwoByteCodePoints(unsigned char* p, std::uint64_t leads,
                                                    const std::uint16_t* rawPairs)
{
    for (; leads != 0; leads = _blsr_u64(leads)) {
        unsigned char* const at = p + _tzcnt_u64(leads);
        std::uint16_t bytes;
        std::memcpy(&bytes, at, 2);
        const std::uint16_t mapped = rawPairs[bytes & PlaneTable::kRawPairBits];
        if (mapped == 0)
            return at;
        std::memcpy(at, &mapped, 2);
    }
    return nullptr;
}

// MapCodePointsInPlace by blocks of 64 bytes wherever a block holds only
// ASCII, two-byte code points and three-byte ones of groups without case:
// its two-byte code points are found all at once and mapped one after the
// other through the table, then its ASCII letters switched 32 at a time,
// with no branch on the kind of each code point (where scripts mix in short
// words, that branch is mostly mispredicted); the blocks are that long so
// that the end of the loop over their code points is seldom mispredicted.
// Another block goes code point by code point for its first 32 bytes. A
// code point belongs to the block its first byte is in.
template <CaseMode mode>
LNW_WIDE unsigned char* MapBlocksInPlace(unsigned char* p, unsigned char* end, bool& stopped)
{
    const PlaneTable& table = Table();
    const std::uint16_t* const rawPairs = table.rawPair[mode == CaseMode::Upper ? PlaneTable::kUp : PlaneTable::kDown];
    const unsigned char* const keepsFrom = mode == CaseMode::Upper ? table.upperKeepsFrom : table.lowerKeepsFrom;
    __m128i keepsFromHalf;
    std::memcpy(&keepsFromHalf, keepsFrom, 16);
    const __m256i keepsFromLead = _mm256_broadcastsi128_si256(keepsFromHalf);
    stopped = false;
    while (end - p > 64) {
        bool casedLow = false;
        bool casedHigh = false;
        const std::uint64_t leads = TwoByteLeads(p, keepsFromLead, casedLow) |
                                    std::uint64_t(TwoByteLeads(p + 32, keepsFromLead, casedHigh)) << 32;
        if (casedLow || casedHigh) {
            while ((*p & 0xC0u) == 0x80u)  // the rest of a code point of the block before
                ++p;
            p = MapCodePointsInPlace<mode>(p, p + 32, end, stopped);
            if (stopped)
                return p;
            continue;
        }
        if (unsigned char* const other = MapTwoByteCodePoints(p, leads, rawPairs)) {
            SwitchAsciiLetters<mode>(p, other);
            stopped = true;
            return other;
        }
        SwitchAsciiLetters<mode>(p, p + 64);
        p += 64;
    }
    while (p != end && (*p & 0xC0u) == 0x80u)
        ++p;
    return p;
}

#endif

template <CaseMode mode>
std::size_t MapEachInPlace(char* text, std::size_t size)
{
    unsigned char* const start = reinterpret_cast<unsigned char*>(text);
    unsigned char* p = start;
    unsigned char* const end = p + size;
    bool stopped = false;
#ifdef LNW_VECTOR_CASE
    if (HasWideCase())
        p = MapBlocksInPlace<mode>(p, end, stopped);
#endif
    if (!stopped)
        p = MapCodePointsInPlace<mode>(p, end, end, stopped);
    return static_cast<std::size_t>(p - start);
}

// Where a code point stands to Capitalized in `state` (which it moves on):
// the mapping it goes through, if any.
enum class WordCase : unsigned char { Keep, Upper, Lower };

inline WordCase CaseInWord(bool letter, WordState& state)
{
    if (state == WordState::WordStart || (state == WordState::BetweenWords && letter)) {
        state = WordState::InWord;
        return WordCase::Upper;
    }
    if (state == WordState::InWord && letter)
        return WordCase::Lower;
    state = WordState::BetweenWords;
    return WordCase::Keep;
}

// Capitalized of valid UTF-8 in place, code point by code point from `p`
// (where one starts) until one starts at or after `stop` or one's mapping
// has another length: gives where it ended, `stopped` set in the latter
// case, and `state` where it ended. An LF starts the words afresh.
unsigned char* CapitalizeCodePointsInPlace(unsigned char* p, unsigned char* stop, unsigned char* end,
                                           WordState& state, bool& stopped)
{
    const PlaneTable& table = Table();
    stopped = false;
    while (p < stop) {
        if (*p == '\n') {
            state = WordState::WordStart;
            ++p;
            continue;
        }
        const char* from = reinterpret_cast<const char*>(p);
        const char32_t cp = DecodeCodePoint(from, reinterpret_cast<const char*>(end));
        const std::size_t length = static_cast<std::size_t>(from - reinterpret_cast<const char*>(p));
        const WordState before = state;
        const WordCase wordCase = CaseInWord(Letter(table, cp), state);
        const char32_t mapped = wordCase == WordCase::Keep    ? cp
                                : wordCase == WordCase::Upper ? Upper(table, cp)
                                                              : Lower(table, cp);
        if (mapped != cp) {
            char encoded[4];
            if (EncodeCodePoint(mapped, encoded) != length) {
                state = before;
                stopped = true;
                return p;
            }
            std::memcpy(p, encoded, length);
        }
        p += length;
    }
    return p;
}

#ifdef LNW_VECTOR_CASE

// The 32 bits of `bits` as bytes, 0xFF for each bit set.
LNW_WIDE inline __m256i BytesOfBits(std::uint32_t bits)
{
    const __m256i byteOfEach = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                                2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), byteOfEach);
    const __m256i select = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, select), select);
}

LNW_WIDE inline std::uint64_t BitsOfBytes(__m256i low, __m256i high)
{
    return std::uint64_t(static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) |
           std::uint64_t(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

LNW_WIDE inline __m256i InRange(__m256i bytes, char first, char last)
{
    return _mm256_and_si256(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(static_cast<char>(first - 1))),
                            _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(last + 1)), bytes));
}

// `bytes` with their ASCII letters put up where the low 32 bits of `up`
// have their bit, down where those of `down` have.
LNW_WIDE inline __m256i CapitalizedAscii(__m256i bytes, std::uint64_t up, std::uint64_t down)
{
    const __m256i flip =
        _mm256_or_si256(_mm256_and_si256(BytesOfBits(static_cast<std::uint32_t>(up)), InRange(bytes, 'a', 'z')),
                        _mm256_and_si256(BytesOfBits(static_cast<std::uint32_t>(down)), InRange(bytes, 'A', 'Z')));
    return _mm256_xor_si256(bytes, _mm256_and_si256(flip, _mm256_set1_epi8(0x20)));
}

// The bits of the two-byte code points starting at the bits of `leads`
// that are letters.
LNW_WIDE inline std::uint64_t TwoByteLetters(const unsigned char* p, std::uint64_t leads, const bool* rawLetter)
{
    std::uint64_t letters = 0;
    for (; leads != 0; leads = _blsr_u64(leads)) {
        const unsigned at = static_cast<unsigned>(_tzcnt_u64(leads));
        std::uint16_t bytes;
        std::memcpy(&bytes, p + at, 2);
        letters |= std::uint64_t(rawLetter[bytes & PlaneTable::kRawPairBits]) << at;
    }
    return letters;
}

// The same for three-byte code points, through a bit for each.
LNW_WIDE inline std::uint64_t ThreeByteLetters(const unsigned char* p, std::uint64_t leads,
                                               const std::uint64_t* letterBits)
{
    std::uint64_t letters = 0;
    for (; leads != 0; leads = _blsr_u64(leads)) {
        const unsigned at = static_cast<unsigned>(_tzcnt_u64(leads));
        std::uint32_t bytes;
        std::memcpy(&bytes, p + at, 4);  // the lead lowest
        const std::uint32_t group = ((bytes & 0x0Fu) << 6) | ((bytes >> 8) & 0x3Fu);
        letters |= ((letterBits[group] >> ((bytes >> 16) & 0x3Fu)) & 1u) << at;
    }
    return letters;
}

// Which code points of the 64 bytes at `p` (`low`, `high`) go up and which
// down, and where the block leaves the words: a letter goes down after a
// letter or after the first code point of its line, up after anything
// else, and the first code point of a line goes up whatever it is. So the
// letters are found (the ASCII ones 32 at a time, the others through a
// table, a bit each), and the code point before each by shifting bits.
struct BlockCase {
    std::uint64_t up;
    std::uint64_t down;
    WordState after;
};

LNW_WIDE inline BlockCase CaseOfBlock(const unsigned char* p, __m256i low, __m256i high, std::uint64_t leads2,
                                      WordState state, const PlaneTable& table)
{
    const __m256i below = _mm256_set1_epi8(static_cast<char>(0xC0));
    const std::uint64_t continuations = BitsOfBytes(_mm256_cmpgt_epi8(below, low), _mm256_cmpgt_epi8(below, high));
    const std::uint64_t starts = ~continuations;
    const std::uint64_t lineEnds = BitsOfBytes(_mm256_cmpeq_epi8(low, _mm256_set1_epi8('\n')),
                                               _mm256_cmpeq_epi8(high, _mm256_set1_epi8('\n')));
    const std::uint64_t asciiLetters =
        BitsOfBytes(_mm256_or_si256(InRange(low, 'a', 'z'), InRange(low, 'A', 'Z')),
                    _mm256_or_si256(InRange(high, 'a', 'z'), InRange(high, 'A', 'Z')));
    const __m256i highNibble = _mm256_set1_epi8(static_cast<char>(0xF0));
    const __m256i lead3 = _mm256_set1_epi8(static_cast<char>(0xE0));
    const std::uint64_t leads3 = BitsOfBytes(_mm256_cmpeq_epi8(_mm256_and_si256(low, highNibble), lead3),
                                             _mm256_cmpeq_epi8(_mm256_and_si256(high, highNibble), lead3));
    const std::uint64_t letters = asciiLetters | TwoByteLetters(p, leads2, table.rawLetter) |
                                  ThreeByteLetters(p, leads3, table.letterBits);
    const std::uint64_t lineFirsts = (lineEnds << 1) | std::uint64_t(state == WordState::WordStart);
    // Each byte of a code point that leaves the next in a word.
    std::uint64_t inWord = (letters | lineFirsts) & ~lineEnds;
    const std::uint64_t carried = state == WordState::InWord;
    inWord |= ((inWord << 1) | carried) & continuations;
    inWord |= ((inWord << 1) | carried) & continuations;
    const std::uint64_t afterInWord = (inWord << 1) | carried;
    BlockCase result;
    result.up = starts & ((letters & ~afterInWord) | lineFirsts);
    result.down = starts & letters & afterInWord & ~lineFirsts;
    result.after = (lineEnds >> 63) != 0 ? WordState::WordStart
                   : (inWord >> 63) != 0 ? WordState::InWord
                                         : WordState::BetweenWords;
    return result;
}

// The two-byte code points starting at the bits of `pairs` from `p` on, up
// where `up` has their bit, else down, through the tables of their bytes:
// false when one's mapping has another length, which leaves a zero there.
LNW_WIDE inline bool CapitalizeTwoByteCodePoints(unsigned char* p, std::uint64_t pairs, std::uint64_t up,
                                                 const PlaneTable& table)
{
    bool whole = true;
    for (; pairs != 0; pairs = _blsr_u64(pairs)) {
        const unsigned at = static_cast<unsigned>(_tzcnt_u64(pairs));
        std::uint16_t bytes;
        std::memcpy(&bytes, p + at, 2);
        const std::uint16_t mapped = table.rawPair[(up >> at) & 1u][bytes & PlaneTable::kRawPairBits];
        whole = whole && mapped != 0;
        std::memcpy(p + at, &mapped, 2);
    }
    return whole;
}

// Capitalized by blocks of 64 bytes wherever a block holds only ASCII,
// two-byte code points and three-byte ones of groups without case: its
// ASCII letters switched 32 at a time, its two-byte code points mapped
// through the tables of their bytes. Another block, or one with a mapping
// of another length, goes code point by code point. A code point belongs to
// the block its first byte is in.
LNW_WIDE unsigned char* CapitalizeBlocksInPlace(unsigned char* p, unsigned char* end, WordState& state,
                                                bool& stopped)
{
    const PlaneTable& table = Table();
    __m128i upperFrom;
    __m128i lowerFrom;
    std::memcpy(&upperFrom, table.upperKeepsFrom, 16);
    std::memcpy(&lowerFrom, table.lowerKeepsFrom, 16);
    const __m256i keepsFromLead = _mm256_broadcastsi128_si256(_mm_max_epu8(upperFrom, lowerFrom));
    stopped = false;
    // 64 bytes and the four read at the block's last code point.
    while (end - p >= 68) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        bool casedLow = false;
        bool casedHigh = false;
        const std::uint64_t leads2 = TwoByteLeads(p, keepsFromLead, casedLow) |
                                     std::uint64_t(TwoByteLeads(p + 32, keepsFromLead, casedHigh)) << 32;
        bool whole = !casedLow && !casedHigh;
        if (whole) {
            const BlockCase block = CaseOfBlock(p, low, high, leads2, state, table);
            const unsigned char after = p[64];
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), CapitalizedAscii(low, block.up, block.down));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 32),
                                CapitalizedAscii(high, block.up >> 32, block.down >> 32));
            whole = CapitalizeTwoByteCodePoints(p, (block.up | block.down) & leads2, block.up, table);
            if (whole) {
                state = block.after;
                p += 64;
                continue;
            }
            // A mapping of another length: the block as it was.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), low);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 32), high);
            p[64] = after;
        }
        while ((*p & 0xC0u) == 0x80u)  // the rest of a code point of the block before
            ++p;
        p = CapitalizeCodePointsInPlace(p, p + 64, end, state, stopped);
        if (stopped)
            return p;
    }
    while (p != end && (*p & 0xC0u) == 0x80u)
        ++p;
    return p;
}

#endif

inline char* CapitalizeAscii(char c, char* to, WordState& state)
{
    switch (CaseInWord(IsAsciiLetter(c), state)) {
    case WordCase::Upper:
        *to = ToAsciiUpper(c);
        break;
    case WordCase::Lower:
        *to = ToAsciiLower(c);
        break;
    case WordCase::Keep:
        *to = c;
        break;
    }
    return to + 1;
}

// The well-formed two-byte sequence at `from`, through the tables of
// mapped bytes where its mapping is of two bytes too.
inline char* CapitalizeTwoBytes(const PlaneTable& table, const char* from, char* to, WordState& state)
{
    const char32_t cp = (char32_t(static_cast<unsigned char>(from[0]) & 0x1Fu) << 6) |
                        (static_cast<unsigned char>(from[1]) & 0x3Fu);
    const WordCase wordCase = CaseInWord(table.letter[cp], state);
    if (wordCase == WordCase::Keep) {
        to[0] = from[0];
        to[1] = from[1];
        return to + 2;
    }
    const std::uint16_t pair = wordCase == WordCase::Upper ? table.upperPair[cp] : table.lowerPair[cp];
    if (pair == 0)
        return to + EncodeCodePoint(wordCase == WordCase::Upper ? Upper(table, cp) : Lower(table, cp), to);
    to[0] = static_cast<char>(pair >> 8);
    to[1] = static_cast<char>(pair);
    return to + 2;
}

// The three-byte code point `cp` at `from`: copied where its group of 64
// has no mapping, as CJK and Hangul have none.
inline char* CapitalizeThreeBytes(const PlaneTable& table, char32_t cp, const char* from, char* to,
                                  WordState& state)
{
    const WordCase wordCase = CaseInWord(table.letter[cp], state);
    // The table chosen first: g++ 12 with -fsanitize=undefined indexes the
    // wrong array of `(c ? a : b)[i]`, and Ω after a letter stayed Ω.
    const bool* const keepsGroup = wordCase == WordCase::Upper ? table.upperKeepsGroup : table.lowerKeepsGroup;
    const bool keeps = wordCase == WordCase::Keep || keepsGroup[cp >> 6];
    const char32_t mapped = keeps ? cp : wordCase == WordCase::Upper ? Upper(table, cp) : Lower(table, cp);
    return Put(mapped, cp, from, 3, to);
}

// Capitalized: the first code point goes up whatever it is, the rest of its
// word of letters down; non-letters then pass until the next letter, which
// starts a word again. Gives where the text ends in that.
WordState Capitalize(std::string_view text, LineBuffer& out, WordState state)
{
    const PlaneTable& table = Table();
    char* const start = out.Room(2 * text.size());
    char* to = start;
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from != end) {
        const unsigned char b0 = static_cast<unsigned char>(*from);
        if (b0 < 0x80) {
            to = CapitalizeAscii(*from++, to, state);
            continue;
        }
        if (b0 >= 0xC2 && b0 < 0xE0 && end - from >= 2 && IsContinuationByte(from[1])) {
            to = CapitalizeTwoBytes(table, from, to, state);
            from += 2;
            continue;
        }
        std::size_t length = 0;
        const char32_t cp = Decode(from, end, length);
        if (length == 3) {
            to = CapitalizeThreeBytes(table, cp, from, to, state);
            from += 3;
            continue;
        }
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
    return state;
}

// Appends `text` converted; gives where Capitalized stands at its end. The
// state goes by value, so that a line converted whole costs no more than
// the conversion.
WordState Convert(std::string_view text, CaseMode mode, LineBuffer& out, WordState state)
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
        return Capitalize(text, out, state);
    }
    return state;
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
    Convert(text, mode, out, WordState::WordStart);
}

void AppendUnicodeConverted(std::string_view text, CaseMode mode, LineBuffer& out, WordState& state)
{
    state = Convert(text, mode, out, state);
}

std::size_t CapitalizeUnicodeInPlace(char* text, std::size_t size, WordState& state)
{
    unsigned char* const start = reinterpret_cast<unsigned char*>(text);
    unsigned char* p = start;
    unsigned char* const end = start + size;
    bool stopped = false;
#ifdef LNW_VECTOR_CASE
    if (HasWideCase())
        p = CapitalizeBlocksInPlace(p, end, state, stopped);
#endif
    if (!stopped)
        p = CapitalizeCodePointsInPlace(p, end, end, state, stopped);
    return static_cast<std::size_t>(p - start);
}

std::size_t CapitalizeUnicodeInPlaceByCodePoints(char* text, std::size_t size, WordState& state)
{
    unsigned char* const start = reinterpret_cast<unsigned char*>(text);
    bool stopped = false;
    return static_cast<std::size_t>(CapitalizeCodePointsInPlace(start, start + size, start + size, state, stopped) -
                                    start);
}

std::size_t ConvertUnicodeInPlaceByCodePoints(char* text, std::size_t size, CaseMode mode)
{
    unsigned char* const start = reinterpret_cast<unsigned char*>(text);
    unsigned char* const end = start + size;
    bool stopped = false;
    switch (mode) {
    case CaseMode::Upper:
        return static_cast<std::size_t>(MapCodePointsInPlace<CaseMode::Upper>(start, end, end, stopped) - start);
    case CaseMode::Lower:
        return static_cast<std::size_t>(MapCodePointsInPlace<CaseMode::Lower>(start, end, end, stopped) - start);
    case CaseMode::Normal:
        return size;
    case CaseMode::Capitalized:
        break;
    }
    return 0;
}

std::size_t ConvertUnicodeInPlace(char* text, std::size_t size, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Upper:
        return MapEachInPlace<CaseMode::Upper>(text, size);
    case CaseMode::Lower:
        return MapEachInPlace<CaseMode::Lower>(text, size);
    case CaseMode::Normal:
        return size;
    case CaseMode::Capitalized:
        break;
    }
    return 0;
}
