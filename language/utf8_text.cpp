#include "language/utf8_text.h"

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

}  // namespace

bool IsValidUtf8(std::string_view text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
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
            return false;
        p += length;
    }
    return true;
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

std::size_t SkipCodePoints(std::string_view text, std::size_t from, std::size_t count)
{
    const std::size_t size = text.size();
    std::size_t at = from;
    while (count > 0 && at < size) {
        ++at;
        while (at < size && IsContinuationByte(text[at]))
            ++at;
        --count;
    }
    return at;
}

std::size_t SkipCodePointsBack(std::string_view text, std::size_t from, std::size_t count)
{
    std::size_t at = from;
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
