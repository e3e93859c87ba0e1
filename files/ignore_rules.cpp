#include "files/ignore_rules.h"

void PatternList::AddLines(std::string_view text)
{
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        PathPattern pattern;
        if (pattern.Parse(line))
            patterns.push_back(std::move(pattern));
    }
}

IgnoreVerdict JudgeByList(const PatternList& list, std::string_view path, bool folder)
{
    std::string_view relative = path;
    if (!list.base.empty()) {
        if (path.size() <= list.base.size() || path.compare(0, list.base.size(), list.base) != 0 ||
            path[list.base.size()] != '/')
            return IgnoreVerdict::Unsaid;
        relative.remove_prefix(list.base.size() + 1);
    }
    const std::size_t slash = relative.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? relative : relative.substr(slash + 1);
    for (auto pattern = list.patterns.rbegin(); pattern != list.patterns.rend(); ++pattern) {
        if (pattern->Matches(relative, name, folder))
            return pattern->Negated() ? IgnoreVerdict::Kept : IgnoreVerdict::Ignored;
    }
    return IgnoreVerdict::Unsaid;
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
