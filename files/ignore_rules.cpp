/*
 * Judges paths against ignore patterns, trying each path only against patterns that its last part
 * could fit. AddLines parses text into `patterns` and has the index rebuilt; JudgeByList cuts the
 * base folder off the path, looks in the index's three places and lets the highest matching
 * position decide. Judge asks the stacked lists from the last pushed back to the first and takes
 * the first answer other than Unsaid. The index holds positions in `patterns`, so a change to that
 * vector made outside AddLines leaves the index stale.
 */
#include "files/ignore_rules.h"

namespace {

std::size_t NameHash(std::string_view name)
{
    return std::hash<std::string_view>()(name);
}

void Reindex(PatternList& list)
{
    // AddLines may run more than once on a list, so the index starts empty; otherwise earlier
    // positions would be entered twice.
    list.index = PatternList::Index();
    for (std::uint32_t at = 0; at < list.patterns.size(); ++at) {
        const PathPattern& pattern = list.patterns[at];
        if (!pattern.AnyDepthName().empty())
            list.index.byNameHash[NameHash(pattern.AnyDepthName())].push_back(at);
        else if (!pattern.AnyDepthEnding().empty())
            list.index.byLastByte[static_cast<unsigned char>(pattern.AnyDepthEnding().back())].push_back(at);
        else
            list.index.others.push_back(at);
    }
}

// The last of `positions` (in order) whose pattern matches and lies after
// `after`; `after` when none does.
long LastMatch(const PatternList& list, const std::vector<std::uint32_t>& positions, long after,
               std::string_view relative, std::string_view name, bool folder)
{
    // From the back, the first match is the highest. With `after` 5 and positions 2, 4, 9 only 9
    // is tried.
    for (auto at = positions.rbegin(); at != positions.rend() && static_cast<long>(*at) > after; ++at) {
        if (list.patterns[*at].Matches(relative, name, folder))
            return static_cast<long>(*at);
    }
    return after;
}

}  // namespace

void PatternList::AddLines(std::string_view text)
{
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        // A CR that ends the text without an LF stays part of the line.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        PathPattern pattern;
        if (pattern.Parse(line))
            patterns.push_back(std::move(pattern));
    }
    Reindex(*this);
}

IgnoreVerdict JudgeByList(const PatternList& list, std::string_view path, bool folder)
{
    std::string_view relative = path;
    if (!list.base.empty()) {
        // The size test comes first so that the '/' is looked up within the path. With base `src`,
        // `src/a.c` becomes `a.c`, while `src` itself and `srcs/a.c` are Unsaid.
        if (path.size() <= list.base.size() || path.compare(0, list.base.size(), list.base) != 0 ||
            path[list.base.size()] != '/')
            return IgnoreVerdict::Unsaid;
        relative.remove_prefix(list.base.size() + 1);
    }
    const std::size_t slash = relative.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? relative : relative.substr(slash + 1);
    // The last pattern that matches decides.
    long last = -1;
    if (!list.index.byNameHash.empty()) {
        // Different names may share a hash; LastMatch still runs Matches on each candidate, so
        // that costs time only.
        const auto named = list.index.byNameHash.find(NameHash(name));
        if (named != list.index.byNameHash.end())
            last = LastMatch(list, named->second, last, relative, name, folder);
    }
    if (!name.empty())
        last = LastMatch(list, list.index.byLastByte[static_cast<unsigned char>(name.back())], last, relative, name,
                         folder);
    last = LastMatch(list, list.index.others, last, relative, name, folder);
    if (last < 0)
        return IgnoreVerdict::Unsaid;
    return list.patterns[static_cast<std::size_t>(last)].Negated() ? IgnoreVerdict::Kept : IgnoreVerdict::Ignored;
}

IgnoreVerdict IgnoreStack::Judge(std::string_view path, bool folder) const
{
    for (auto list = lists.rbegin(); list != lists.rend(); ++list) {
        const IgnoreVerdict verdict = JudgeByList(**list, path, folder);
        if (verdict != IgnoreVerdict::Unsaid)
            return verdict;
    }
    return IgnoreVerdict::Unsaid;
}
