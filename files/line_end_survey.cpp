/*
 * Sums up the ends of a preview's first lines as one LineEnds value and gives the text for it: a
 * single pass holds on to the kind found so far and compares later lines with it.
 */
#include "files/line_end_survey.h"

#include <algorithm>
#include <string_view>

#include "files/preview_lines.h"

namespace {

LineEnds KindOf(std::string_view end)
{
    if (end == "\n")
        return LineEnds::Lf;
    if (end == "\r\n")
        return LineEnds::CrLf;
    if (end == "\r")
        return LineEnds::Cr;
    return LineEnds::Unknown;
}

}  // namespace

LineEnds SurveyLineEnds(const PreviewLines& lines, std::uint64_t limit)
{
    const std::uint64_t count = lines.Count();
    const std::uint64_t looked = std::min(limit, count);
    LineEnds found = LineEnds::Unknown;
    for (std::uint64_t number = 0; number < looked; ++number) {
        const LineEnds kind = KindOf(lines.LineEnd(number));
        // A line whose end is not known counts neither way: LF, unknown, LF still gives Lf.
        if (kind == LineEnds::Unknown)
            continue;
        // A second kind settles the answer, so the lines after it are not looked at.
        if (found != LineEnds::Unknown && found != kind)
            return LineEnds::Mixed;
        found = kind;
    }
    return found;
}

const char* LineEndsName(LineEnds ends)
{
    switch (ends) {
    case LineEnds::Lf:
        return "LF";
    case LineEnds::CrLf:
        return "CR LF";
    case LineEnds::Cr:
        return "CR";
    case LineEnds::Mixed:
        return "mixed";
    case LineEnds::Unknown:
        break;
    }
    return "";
}
