#pragma once

#include <cstddef>
#include <string_view>

// Exact byte searches for search sub-commands; NUL is an ordinary byte.
// Both give std::string_view::npos when there is no match.

// The lowest index at or after `from` where `pattern` occurs in `text`.
std::size_t FindFirstFrom(std::string_view text, std::string_view pattern, std::size_t from);

// The highest index at or before `upTo` where `pattern` occurs in `text`.
std::size_t FindLastUpTo(std::string_view text, std::string_view pattern, std::size_t upTo);
