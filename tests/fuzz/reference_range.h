#pragma once

#include <cstddef>

#include "language/sub_command.h"

// The characters a range selects, walked over 1-based positions as the rules
// state them (not the start-and-count arithmetic of the code under test): a
// position counted from the end is n + 1 - p; the range runs from its first
// position to its end position (the first plus the count, less one, when the
// second field is a count), both included, and stops at the end of the line.
// `Text` is a byte string or a sequence of code points.
template <class Text>
Text ReferenceRange(const SubCommand::RangeFields& f, const Text& line)
{
    const long long n = static_cast<long long>(line.size());
    if (f.first < 1 || f.first > n)
        return {};
    const long long from = f.firstFromStart ? f.first : n + 1 - f.first;
    long long to = from + f.second - 1;
    if (f.secondIsEnd)
        to = f.secondFromStart ? f.second : n + 1 - static_cast<long long>(f.second);
    Text selected;
    for (long long position = from; position <= to && position <= n; ++position)
        selected.push_back(line[static_cast<std::size_t>(position - 1)]);
    return selected;
}
