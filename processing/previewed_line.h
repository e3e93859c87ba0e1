#pragma once

#include <cstddef>
#include <string_view>

// The preview rewrites a line only up to this length: a longer one would
// hold up typing, since each keystroke rewrites it whole, and would take as
// much memory again. Processing rewrites such lines like any other.
constexpr std::size_t kLongestPreviewedLine = std::size_t(16) << 20;

inline bool IsPreviewed(std::string_view line)
{
    return line.size() <= kLongestPreviewedLine;
}
