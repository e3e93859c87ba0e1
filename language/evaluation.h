#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "language/case_mode.h"
#include "language/line_buffer.h"
#include "language/sub_command.h"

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

// Appends `text` to `out` and converts the appended part.
inline void AppendConverted(std::string_view text, CaseMode mode, LineBuffer& out)
{
    const std::size_t at = out.Size();
    out.Append(text);
    if (mode != CaseMode::Normal && !text.empty())
        ConvertCase(out.At(at), text.size(), mode);
}

// Whether the Range `range` takes every line whole, as [T] does.
inline bool SelectsWholeLine(const SubCommand& range)
{
    const SubCommand::RangeFields& f = range.GetRange();
    return f.firstFromStart && f.first == 1 && f.secondIsEnd && !f.secondFromStart && f.second == 1;
}

// What `range` selects from `line`, its inner sub-command already applied.
inline Selection SelectRange(std::string_view line, const SubCommand& range)
{
    if (SelectsWholeLine(range))
        return {line, true};
    const SubCommand::RangeFields& f = range.GetRange();
    const std::int64_t n = static_cast<std::int64_t>(line.size());
    if (n == 0 || f.first == 0 || f.first > n)
        return {{}, true};

    const std::int64_t first = f.first;
    const std::int64_t second = f.second;
    const std::int64_t d = f.firstFromStart ? first - 1 : n - first;
    std::int64_t count = second;
    if (f.secondIsEnd)
        count = f.secondFromStart ? second - d : n - d - second + 1;
    if (count > n - d)
        count = n - d;
    if (count <= 0)
        return {{}, true};
    return {line.substr(static_cast<std::size_t>(d), static_cast<std::size_t>(count)), true};
}

Selection EvaluateRange(std::string_view line, SubCommand& range, CaseMode mode, bool keepLineIfNoMatch);
Selection EvaluateSearch(std::string_view line, SubCommand& search, CaseMode mode, bool keepLineIfNoMatch);

// The converted result of a Range or Search inner sub-command on `line`
// (empty for any other kind). The view stays valid until `inner` is evaluated again.
std::string_view EvaluateInner(SubCommand& inner, std::string_view line, CaseMode mode, bool keepLineIfNoMatch);
