#pragma once

#include <cstddef>
#include <string>

// Where and why a command text was refused.
struct SyntaxError {
    // The characters before the place (0 is the first character); code
    // points when the text is valid UTF-8, else bytes. The end of the text
    // when it ended too early.
    std::size_t position = 0;
    // What was wrong there, e.g. "']' expected" or "unknown letter 'X'".
    std::string reason;
};
