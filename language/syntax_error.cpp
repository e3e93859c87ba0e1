/*
 * Builds the caret line by walking the text one character at a time and adding the blanks or tab
 * each one occupies.
 */
#include "language/syntax_error.h"

#include <utf8proc.h>

#include "language/utf8_text.h"

std::string CaretLine(std::string_view text, std::size_t position)
{
    std::string line;
    const bool utf8 = IsValidUtf8(text);
    const char* at = text.data();
    const char* const end = at + text.size();
    // A position past the end stops at the end, placing the caret just after the text.
    for (std::size_t i = 0; i < position && at != end; ++i) {
        if (*at == '\t') {
            line += '\t';  // the terminal moves the caret as far as the text
            ++at;
            continue;
        }
        int width = 1;
        if (utf8) {
            const char32_t cp = DecodeCodePoint(at, end);
            width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
        } else {
            ++at;
        }
        // A negative width counts as one column.
        line.append(static_cast<std::size_t>(width < 0 ? 1 : width), ' ');
    }
    return line + '^';
}
