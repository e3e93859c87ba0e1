#include "language/utf8_text.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LNW_VECTOR_UTF8 1
#endif

namespace {

// The length of the well-formed sequence at `p`, or 0.
std::size_t SequenceLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned char b = p[0];
    const std::size_t left = static_cast<std::size_t>(end - p);
    auto tail = [](unsigned char c) { return (c & 0xC0u) == 0x80u; };
    if (b < 0x80)
        return 1;
    if (b < 0xC2)
        return 0;  // a continuation byte, or an overlong two-byte form
    if (b < 0xE0)
        return left >= 2 && tail(p[1]) ? 2 : 0;
    if (b < 0xF0) {
        if (left < 3 || !tail(p[1]) || !tail(p[2]))
            return 0;
        if (b == 0xE0 && p[1] < 0xA0)
            return 0;  // overlong
        if (b == 0xED && p[1] >= 0xA0)
            return 0;  // surrogate
        return 3;
    }
    if (b < 0xF5) {
        if (left < 4 || !tail(p[1]) || !tail(p[2]) || !tail(p[3]))
            return 0;
        if (b == 0xF0 && p[1] < 0x90)
            return 0;  // overlong
        if (b == 0xF4 && p[1] >= 0x90)
            return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}


// Byte by byte, runs of ASCII a word at a time.
std::size_t FirstInvalidOneByOne(std::string_view text)
{
    const unsigned char* const start = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* p = start;
    const unsigned char* const end = p + text.size();
    while (p != end) {
        // Runs of ASCII go 32 bytes at a time, then eight.
        while (end - p >= 32) {
            std::uint64_t w[4];
            std::memcpy(w, p, sizeof w);
            if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull)
                break;
            p += 32;
        }
        while (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            if (w & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const std::size_t length = SequenceLength(p, end);
        if (length == 0)
            return static_cast<std::size_t>(p - start);
        p += length;
    }
    return text.size();
}

#ifdef LNW_VECTOR_UTF8

// The three tables of the check, by nibble.
struct CheckTables {
    __m128i firstHigh;
    __m128i firstLow;
    __m128i secondHigh;
};

__attribute__((target("ssse3"))) inline CheckTables LookupTables()
{
    CheckTables tables;
    constexpr char kTooShort = 1 << 0;     // a lead byte or ASCII where a continuation must be
    constexpr char kTooLong = 1 << 1;      // a continuation after ASCII
    constexpr char kOverlong3 = 1 << 2;    // E0 80..9F
    constexpr char kTooLarge = 1 << 3;     // F4 90..BF, F5..FF
    constexpr char kSurrogate = 1 << 4;    // ED A0..BF
    constexpr char kOverlong2 = 1 << 5;    // C0..C1
    constexpr char kTooLarge1000 = 1 << 6; // F5..FF 80..8F
    constexpr char kOverlong4 = 1 << 6;    // F0 80..8F
    constexpr char kTwoContinuations = static_cast<char>(1 << 7);
    constexpr char kCarry = kTooShort | kTooLong | kTwoContinuations;
    // By the high nibble of the byte before.
    tables.firstHigh = _mm_setr_epi8(
        kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
        kTwoContinuations, kTwoContinuations, kTwoContinuations, kTwoContinuations,
        kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
        kTooShort | kTooLarge | kTooLarge1000 | kOverlong4);
    // By the low nibble of the byte before.
    tables.firstLow = _mm_setr_epi8(
        kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
        kCarry | kTooLarge, kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000 | kSurrogate, kCarry | kTooLarge | kTooLarge1000,
        kCarry | kTooLarge | kTooLarge1000);
    // By the high nibble of the byte itself.
    tables.secondHigh = _mm_setr_epi8(
        kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
        kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4,
        kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge,
        kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
        kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
        kTooShort, kTooShort, kTooShort, kTooShort);
    return tables;
}

// Checks 16 bytes at a time with the lookup method of Keiser and Lemire
// ("Validating UTF-8 in less than one instruction per byte"): three table
// look-ups on the nibbles of each byte and the one before it find every
// wrong pair of bytes, and the bytes two and three places before tell where
// a continuation byte must follow. Gives the offset of the first 16 bytes
// in which (or just before which) something is wrong, or where the whole
// blocks of 16 end; everything before that offset is valid, but may end
// inside a sequence.
__attribute__((target("ssse3"))) std::size_t ValidBlocks(const unsigned char* bytes, std::size_t size)
{
    const CheckTables tables = LookupTables();
    const __m128i firstHigh = tables.firstHigh;
    const __m128i firstLow = tables.firstLow;
    const __m128i secondHigh = tables.secondHigh;
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i high = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i thirdLead = _mm_set1_epi8(static_cast<char>(0xE0 - 0x80));
    const __m128i fourthLead = _mm_set1_epi8(static_cast<char>(0xF0 - 0x80));
    // Above these, the last three bytes start a sequence that goes on.
    const __m128i lastLeads = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                            static_cast<char>(0xEF), static_cast<char>(0xDF),
                                            static_cast<char>(0xBF));
    const __m128i zero = _mm_setzero_si128();
    __m128i before = zero;
    std::size_t at = 0;
    for (; size - at >= 16; at += 16) {
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        __m128i error;
        if (_mm_movemask_epi8(input) == 0) {
            error = _mm_subs_epu8(before, lastLeads);
        } else {
            const __m128i prev1 = _mm_alignr_epi8(input, before, 15);
            const __m128i special = _mm_and_si128(
                _mm_and_si128(_mm_shuffle_epi8(firstHigh, _mm_and_si128(_mm_srli_epi16(prev1, 4), nibble)),
                              _mm_shuffle_epi8(firstLow, _mm_and_si128(prev1, nibble))),
                _mm_shuffle_epi8(secondHigh, _mm_and_si128(_mm_srli_epi16(input, 4), nibble)));
            const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(input, before, 14), thirdLead);
            const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(input, before, 13), fourthLead);
            const __m128i mustContinue = _mm_and_si128(_mm_or_si128(third, fourth), high);
            error = _mm_xor_si128(mustContinue, special);
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(error, zero)) != 0xFFFF)
            break;
        before = input;
    }
    return at;
}

bool HasVectorCheck()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// ValidBlocks with 32 bytes at a time; the byte before each half comes
// across the lanes by a permute.
__attribute__((target("avx2"))) std::size_t ValidWideBlocks(const unsigned char* bytes, std::size_t size)
{
    const CheckTables tables = LookupTables();
    const __m256i firstHigh = _mm256_broadcastsi128_si256(tables.firstHigh);
    const __m256i firstLow = _mm256_broadcastsi128_si256(tables.firstLow);
    const __m256i secondHigh = _mm256_broadcastsi128_si256(tables.secondHigh);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i high = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i thirdLead = _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80));
    const __m256i fourthLead = _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80));
    const char e = static_cast<char>(0xEF);
    const char d = static_cast<char>(0xDF);
    const char b = static_cast<char>(0xBF);
    const __m256i lastLeads = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, e, d, b);
    __m256i before = _mm256_setzero_si256();
    std::size_t at = 0;
    for (; size - at >= 32; at += 32) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
        __m256i error;
        if (_mm256_movemask_epi8(input) == 0) {
            error = _mm256_subs_epu8(before, lastLeads);
        } else {
            const __m256i joined = _mm256_permute2x128_si256(before, input, 0x21);
            const __m256i prev1 = _mm256_alignr_epi8(input, joined, 15);
            const __m256i special = _mm256_and_si256(
                _mm256_and_si256(
                    _mm256_shuffle_epi8(firstHigh, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble)),
                    _mm256_shuffle_epi8(firstLow, _mm256_and_si256(prev1, nibble))),
                _mm256_shuffle_epi8(secondHigh, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble)));
            const __m256i third = _mm256_subs_epu8(_mm256_alignr_epi8(input, joined, 14), thirdLead);
            const __m256i fourth = _mm256_subs_epu8(_mm256_alignr_epi8(input, joined, 13), fourthLead);
            const __m256i mustContinue = _mm256_and_si256(_mm256_or_si256(third, fourth), high);
            error = _mm256_xor_si256(mustContinue, special);
        }
        if (!_mm256_testz_si256(error, error))
            break;
        before = input;
    }
    return at;
}

bool HasWideCheck()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

// The start of the sequence that `offset` lies in or begins, given that the
// bytes before `offset` are valid as far as they go.
std::size_t SequenceStartAt(std::string_view text, std::size_t offset)
{
    for (std::size_t back = 1; back <= 3 && back <= offset; ++back) {
        const unsigned char c = static_cast<unsigned char>(text[offset - back]);
        if ((c & 0xC0u) == 0x80u)
            continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? offset - back : offset;
    }
    return offset;
}

}  // namespace

bool IsValidUtf8(std::string_view text)
{
    return FirstInvalidUtf8(text) == text.size();
}

// Blocks of 32 bytes, then of 16, go through the vector checks; from the
// first block found at fault (or the end of the blocks) on, the next check
// goes on from the start of the sequence that block begins inside, and at
// last the bytes are looked at one by one.
std::size_t FirstInvalidUtf8(std::string_view text)
{
    std::size_t from = 0;
#ifdef LNW_VECTOR_UTF8
    const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() >= 32 && HasWideCheck())
        from = SequenceStartAt(text, ValidWideBlocks(bytes, text.size()));
    if (text.size() - from >= 16 && HasVectorCheck())
        from = SequenceStartAt(text, from + ValidBlocks(bytes + from, text.size() - from));
#endif
    return from + FirstInvalidOneByOne(text.substr(from));
}

std::size_t UnfinishedUtf8Tail(std::string_view text)
{
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0u) == 0x80u)
            continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

std::size_t CountCodePoints(std::string_view text)
{
    std::size_t continuations = 0;
    for (char c : text)
        continuations += IsContinuationByte(c);
    return text.size() - continuations;
}

// The high bits of the bytes of `word` that start a code point (are no
// continuation byte).
inline std::uint64_t CodePointStartBits(std::uint64_t word)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    return ~(word & ~(word << 1)) & kHigh;
}

// Eight bytes at a time: a word with no more code point starts than are
// left to skip is taken whole, else the start sought is the first byte up to
// which the word holds one more start than that, found without a branch.
// Past the last whole word, each lead byte tells the length of its sequence.
std::size_t SkipCodePoints(std::string_view text, std::size_t from, std::size_t count)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::size_t size = text.size();
    std::size_t at = from;
    // The bytes of a word are taken lowest first.
    constexpr bool kWords = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    while (kWords && count > 0 && size - at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        // Byte k of `upTo` counts the starts among bytes 0 to k.
        const std::uint64_t upTo = (CodePointStartBits(word) >> 7) * kOnes;
        const std::size_t found = static_cast<std::size_t>(upTo >> 56);
        if (found > count) {
            const std::uint64_t reached = (upTo + (0x80 - (count + 1)) * kOnes) & kHigh;
            return at + static_cast<std::size_t>(__builtin_ctzll(reached) >> 3);
        }
        count -= found;
        at += 8;
    }
    while (at < size && IsContinuationByte(text[at]))
        ++at;
    for (; count > 0 && at < size; --count) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        at += 1 + (lead >= 0xC0) + (lead >= 0xE0) + (lead >= 0xF0);
    }
    return at < size ? at : size;
}

// As SkipCodePoints, from the end: a word holding fewer starts than are left
// is taken whole, else the start sought is the one that leaves `count`
// starts from it to the word's end.
std::size_t SkipCodePointsBack(std::string_view text, std::size_t from, std::size_t count)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    constexpr bool kWords = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    std::size_t at = from;
    while (kWords && count > 0 && at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at - 8, sizeof word);
        const std::uint64_t upTo = (CodePointStartBits(word) >> 7) * kOnes;
        const std::size_t found = static_cast<std::size_t>(upTo >> 56);
        if (found >= count) {
            const std::uint64_t reached = (upTo + (0x80 - (found - count + 1)) * kOnes) & kHigh;
            return at - 8 + static_cast<std::size_t>(__builtin_ctzll(reached) >> 3);
        }
        count -= found;
        at -= 8;
    }
    while (count > 0 && at > 0) {
        --at;
        while (at > 0 && IsContinuationByte(text[at]))
            --at;
        --count;
    }
    return at;
}

char32_t DecodeCodePoint(const char*& at, const char* end)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(at);
    const std::size_t length = SequenceLength(p, reinterpret_cast<const unsigned char*>(end));
    char32_t cp;
    switch (length) {
    case 2:
        cp = (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
        break;
    case 3:
        cp = (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        break;
    case 4:
        cp = (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
             (p[3] & 0x3F);
        break;
    default:
        at += 1;
        return p[0] < 0x80 ? char32_t(p[0]) : kRawByte + p[0];
    }
    at += length;
    return cp;
}
