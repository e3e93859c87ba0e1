#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "language/case_mode.h"
#include "language/line_buffer.h"
#include "language/line_text.h"
#include "language/sub_command.h"
#include "language/unicode_case.h"

// What a range or search sub-command selects: a view into the line it was
// given (or into an inner sub-command's result buffer), and whether the case
// mode still has to be applied to it. A search that kept the whole line for
// want of a match is handed on unconverted.
struct Selection {
    std::string_view text;
    bool convert = false;
};

// Converts `length` characters at `text` in place; ASCII letters only.
void ConvertCase(char* text, std::size_t length, CaseMode mode);
// The same for a part of a longer text, Capitalized going on from `state`.
void ConvertCase(char* text, std::size_t length, CaseMode mode, WordState& state);

// AppendConverted for a text of at least a long piece: converted in parts,
// each passed on when done, so that it is never held whole a second time.
void AppendConvertedInParts(std::string_view text, CaseMode mode, bool unicode, LineBuffer& out);

// Appends `text` to `out` converted by `mode`: by Unicode's simple case
// mappings when `unicode`, else the ASCII letters in place.
inline void AppendConverted(std::string_view text, CaseMode mode, bool unicode, LineBuffer& out)
{
    if (mode == CaseMode::Normal || text.empty()) {
        out.AppendPiece(text);
        return;
    }
    if (text.size() >= out.LongPiece()) {
        AppendConvertedInParts(text, mode, unicode, out);
        return;
    }
    if (unicode) {
        AppendUnicodeConverted(text, mode, out);
        return;
    }
    const std::size_t at = out.Size();
    out.Append(text);
    ConvertCase(out.At(at), text.size(), mode);
}

// Appends literal text of the command: converted as Unicode when the line
// is taken as UTF-8 and the literal is not plain ASCII.
inline void AppendLiteral(std::string_view text, CaseMode mode, LineText line, LineBuffer& out)
{
    const bool unicode = line != LineText::Bytes && mode != CaseMode::Normal && !IsAscii(text);
    AppendConverted(text, mode, unicode, out);
}

// Whether the Range `range` takes every line whole, as [T] does.
inline bool SelectsWholeLine(const SubCommand& range)
{
    const SubCommand::RangeFields& f = range.GetRange();
    return f.firstFromStart && f.first == 1 && f.secondIsEnd && !f.secondFromStart && f.second == 1;
}

// The first index and the count of characters that `f` selects from a text
// of `n` characters; false when it selects nothing.
inline bool RangeBounds(const SubCommand::RangeFields& f, std::int64_t n, std::int64_t& d, std::int64_t& count)
{
    if (n == 0 || f.first == 0 || f.first > n)
        return false;
    const std::int64_t first = f.first;
    const std::int64_t second = f.second;
    d = f.firstFromStart ? first - 1 : n - first;
    count = second;
    if (f.secondIsEnd)
        count = f.secondFromStart ? second - d : n - d - second + 1;
    if (count > n - d)
        count = n - d;
    return count > 0;
}

// The Range on valid UTF-8, counted in code points.
Selection SelectRangeOfCodePoints(std::string_view line, const SubCommand& range);

// What `range` selects from `line`, its inner sub-command already applied.
inline Selection SelectRange(std::string_view line, const SubCommand& range, LineText kind)
{
    if (SelectsWholeLine(range))
        return {line, true};
    if (kind == LineText::Utf8)
        return SelectRangeOfCodePoints(line, range);
    std::int64_t d = 0;
    std::int64_t count = 0;
    if (!RangeBounds(range.GetRange(), static_cast<std::int64_t>(line.size()), d, count))
        return {{}, true};
    return {line.substr(static_cast<std::size_t>(d), static_cast<std::size_t>(count)), true};
}

// How a line is evaluated: its kind and the command's keepLineIfNoMatch.
struct LineContext {
    LineText kind;
    bool keepLineIfNoMatch;
};

Selection EvaluateRange(std::string_view line, SubCommand& range, CaseMode mode, LineContext context);
Selection EvaluateSearch(std::string_view line, SubCommand& search, CaseMode mode, LineContext context);

// The converted result of a Range or Search inner sub-command on `line`
// (empty for any other kind). The view stays valid until `inner` is evaluated again.
std::string_view EvaluateInner(SubCommand& inner, std::string_view line, CaseMode mode, LineContext context);
