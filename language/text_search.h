#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Exact byte search for the occurrences of one search text; NUL is an
// ordinary byte. Occurrences may overlap: the next one forward is the lowest
// match at or after the previous one + 1, backward the highest at or before
// the previous one - 1. Any occurrence, counted from either end, is found in
// one pass over the text, in time linear in the text and the search text.
class TextSearch {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    void SetPattern(std::string_view pattern);
    const std::string& Pattern() const { return pattern; }

    // The index of occurrence `occurrence` (0 and 1 both mean the first),
    // counted from the start when `forward`, else from the end; npos when
    // there are fewer.
    std::size_t Find(std::string_view text, std::uint32_t occurrence, bool forward) const;

private:
    std::size_t FindForward(std::string_view text, std::uint32_t occurrence) const;
    std::size_t FindBackward(std::string_view text, std::uint32_t occurrence) const;

    std::string pattern;
    // Knuth-Morris-Pratt: the longest proper border of each prefix of the
    // pattern, and of each prefix of the reversed pattern.
    std::vector<std::uint32_t> forwardBorders;
    std::vector<std::uint32_t> backwardBorders;
};
