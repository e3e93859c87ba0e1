#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where and why a command text was refused.
struct SyntaxError {
    // The characters before the place (0 is the first character); code
    // points when the text is valid UTF-8, else bytes. The end of the text
    // when it ended too early.
    std::size_t position = 0;
    // What was wrong there, e.g. "']' expected" or "unknown letter 'X'".
    std::string reason;
};

// The line that puts a caret under character `position` of `text` on a
// terminal: wide characters take two columns, combining marks none, a tab
// stays a tab.
std::string CaretLine(std::string_view text, std::size_t position);
