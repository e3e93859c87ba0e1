#include "language/text_search.h"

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

// borders[i] is the length of the longest proper border of the first i
// characters that `at(k)` gives, for i from 1 to the length.
template <typename At>
std::vector<std::uint32_t> Borders(std::size_t length, At at)
{
    std::vector<std::uint32_t> borders(length + 1, 0);
    std::uint32_t k = 0;
    for (std::size_t i = 1; i < length; ++i) {
        while (k > 0 && at(i) != at(k))
            k = borders[k];
        if (at(i) == at(k))
            ++k;
        borders[i + 1] = k;
    }
    return borders;
}

// Single bytes: one memchr or memrchr per occurrence, each byte looked at once.
std::size_t FindByte(std::string_view text, char c, std::uint32_t occurrence, bool forward)
{
    const char* const base = text.data();
    std::size_t from = 0;           // forward: where the rest begins
    std::size_t upTo = text.size(); // backward: where the rest ends
    for (std::uint32_t n = 0; n < occurrence; ++n) {
        const char* hit = forward ? static_cast<const char*>(std::memchr(base + from, c, text.size() - from))
                                  : LastByte(base, c, upTo);
        if (!hit)
            return noMatch;
        const std::size_t at = static_cast<std::size_t>(hit - base);
        if (n + 1 == occurrence)
            return at;
        from = at + 1;
        upTo = at;
    }
    return noMatch;
}

}  // namespace

void TextSearch::SetPattern(std::string_view newPattern)
{
    pattern.assign(newPattern.data(), newPattern.size());
    forwardBorders.clear();
    backwardBorders.clear();
    if (pattern.size() < 2)
        return;
    const std::size_t m = pattern.size();
    forwardBorders = Borders(m, [this](std::size_t i) { return pattern[i]; });
    backwardBorders = Borders(m, [this, m](std::size_t i) { return pattern[m - 1 - i]; });
}

std::size_t TextSearch::Find(std::string_view text, std::uint32_t occurrence, bool forward) const
{
    if (occurrence == 0)
        occurrence = 1;
    if (pattern.empty() || pattern.size() > text.size())
        return noMatch;
    if (pattern.size() == 1)
        return FindByte(text, pattern[0], occurrence, forward);
    return forward ? FindForward(text, occurrence) : FindBackward(text, occurrence);
}

std::size_t TextSearch::FindForward(std::string_view text, std::uint32_t occurrence) const
{
    if (occurrence == 1) {  // memmem is linear too, and quicker at a single match
        const void* hit = memmem(text.data(), text.size(), pattern.data(), pattern.size());
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : noMatch;
    }
    const std::size_t m = pattern.size();
    std::uint32_t matched = 0;
    std::uint32_t found = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        while (matched > 0 && text[i] != pattern[matched])
            matched = forwardBorders[matched];
        if (text[i] == pattern[matched])
            ++matched;
        if (matched == m) {
            if (++found == occurrence)
                return i + 1 - m;
            matched = forwardBorders[m];
        }
    }
    return noMatch;
}

// The same automaton over the reversed text and the reversed pattern.
std::size_t TextSearch::FindBackward(std::string_view text, std::uint32_t occurrence) const
{
    const std::size_t m = pattern.size();
    const char* const last = pattern.data() + m - 1;  // reversed pattern[k] is last[-k]
    std::uint32_t matched = 0;
    std::uint32_t found = 0;
    for (std::size_t i = text.size(); i-- > 0;) {
        while (matched > 0 && text[i] != last[-static_cast<std::ptrdiff_t>(matched)])
            matched = backwardBorders[matched];
        if (text[i] == last[-static_cast<std::ptrdiff_t>(matched)])
            ++matched;
        if (matched == m) {
            if (++found == occurrence)
                return i;
            matched = backwardBorders[m];
        }
    }
    return noMatch;
}
