#pragma once

// A sanitized build runs several times slower than a plain one: every
// deadline the tests set themselves is multiplied by the build's factor
// (LNW_TIMEOUT_SCALE, chosen in cmake/sanitize.cmake).
#ifndef LNW_TIMEOUT_SCALE
#define LNW_TIMEOUT_SCALE 1
#endif

namespace lnwtest {
constexpr int kTimeoutScale = LNW_TIMEOUT_SCALE;
}
