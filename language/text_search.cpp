#include "language/text_search.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t noMatch = std::string_view::npos;

// The last `c` among the `length` bytes at `text`, or null.
const char* LastByte(const char* text, char c, std::size_t length)
{
#if defined(__GLIBC__)
    return static_cast<const char*>(memrchr(text, c, length));
#else
    for (std::size_t i = length; i-- > 0;)
        if (text[i] == c)
            return text + i;
    return nullptr;
#endif
}

bool RestMatches(const char* at, std::string_view pattern)
{
    return pattern.size() == 1 || std::memcmp(at + 1, pattern.data() + 1, pattern.size() - 1) == 0;
}

} // namespace

std::size_t FindFirstFrom(std::string_view text, std::string_view pattern, std::size_t from)
{
    if (pattern.empty())
        return from <= text.size() ? from : noMatch;
    if (pattern.size() > text.size())
        return noMatch;
    const std::size_t lastStart = text.size() - pattern.size();
    const char* const base = text.data();
    std::size_t pos = from;
    while (pos <= lastStart) {
        const void* hit = std::memchr(base + pos, pattern[0], lastStart - pos + 1);
        if (!hit)
            return noMatch;
        pos = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
        if (RestMatches(base + pos, pattern))
            return pos;
        ++pos;
    }
    return noMatch;
}

std::size_t FindLastUpTo(std::string_view text, std::string_view pattern, std::size_t upTo)
{
    if (pattern.size() > text.size())
        return noMatch;
    std::size_t pos = std::min(upTo, text.size() - pattern.size());
    if (pattern.empty())
        return pos;
    const char* const base = text.data();
    for (;;) {
        const char* hit = LastByte(base, pattern[0], pos + 1);
        if (!hit)
            return noMatch;
        pos = static_cast<std::size_t>(hit - base);
        if (RestMatches(hit, pattern))
            return pos;
        if (pos == 0)
            return noMatch;
        --pos;
    }
}
