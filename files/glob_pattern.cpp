/*
 * Matches paths against single lines in .gitignore syntax. Parse sorts a line into plain text, a
 * suffix or a full glob; Matches compares the first two directly and runs the glob matcher only
 * after cheap tests on the glob's plain parts. The matcher backtracks by recursion: Run walks
 * pattern and text together, Set judges one bracket set, and Star tries the rest of the pattern at
 * later and later places, while the abort results cut short tries that cannot succeed.
 */
#include "files/glob_pattern.h"

#include <algorithm>
#include <cstring>

namespace {

// kGoOn: a lone '*' before '/' took the text up to its next slash, which
// the main loop then matches against the pattern's slash.
enum Match { kMatch, kNoMatch, kAbortAll, kAbortToStarStar, kGoOn };

using Byte = unsigned char;

// The pattern is NUL-terminated (a std::string); the text ends at `end`.
struct Glob {
    // Tells Star whether its stars open the pattern, where there is no character before them to
    // look at.
    const Byte* patternStart;
    const Byte* end;

    bool IsSpecial(Byte c) const { return c == '*' || c == '?' || c == '[' || c == '\\'; }

    const Byte* FindSlash(const Byte* text) const
    {
        return static_cast<const Byte*>(std::memchr(text, '/', static_cast<std::size_t>(end - text)));
    }

    // The character classes of a set, ASCII only (as git has them).
    static bool InClass(const Byte* name, std::size_t size, Byte c, bool& known)
    {
        const std::string_view className(reinterpret_cast<const char*>(name), size);
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        const bool digit = c >= '0' && c <= '9';
        const bool graph = c > ' ' && c < 127;
        known = true;
        if (className == "alnum") return upper || lower || digit;
        if (className == "alpha") return upper || lower;
        if (className == "blank") return c == ' ' || c == '\t';
        if (className == "cntrl") return c < ' ' || c == 127;
        if (className == "digit") return digit;
        if (className == "graph") return graph;
        if (className == "lower") return lower;
        if (className == "print") return graph || c == ' ';
        if (className == "punct") return graph && !upper && !lower && !digit;
        if (className == "space") return c == ' ' || (c >= '\t' && c <= '\r');
        if (className == "upper") return upper;
        if (className == "xdigit") return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        known = false;
        return false;
    }

    // A bracket set at `p` (just past '['), against `t`; leaves `p` on its ']'.
    Match Set(const Byte*& p, Byte t) const
    {
        Byte c = *p;
        const bool negated = c == '!' || c == '^';
        if (negated)
            c = *++p;
        // Zero means that no character is there to begin a range, so a '-' standing first is an
        // ordinary member.
        Byte previous = 0;
        bool matched = false;
        // The test for ']' comes after the first round, so a ']' standing first is a member:
        // "[]a]" holds ']' and 'a'.
        do {
            if (!c)
                return kAbortAll;
            if (c == '\\') {
                c = *++p;
                if (!c)
                    return kAbortAll;
                if (t == c)
                    matched = true;
            } else if (c == '-' && previous && p[1] && p[1] != ']') {
                c = *++p;
                if (c == '\\') {
                    c = *++p;
                    if (!c)
                        return kAbortAll;
                }
                if (t <= c && t >= previous)
                    matched = true;
                // The end of a range cannot begin another: "[a-c-e]" holds a to c, '-' and 'e'.
                c = 0;
            } else if (c == '[' && p[1] == ':') {
                const Byte* name = p += 2;
                while ((c = *p) && c != ']')
                    ++p;
                if (!c)
                    return kAbortAll;
                // For "[:alpha:]" `p` is 6 past `name`, less 1 for the closing ':' makes 5; "[:]"
                // gives -1.
                const std::ptrdiff_t size = p - name - 1;
                if (size < 0 || p[-1] != ':') {
                    // No ":]": an ordinary '['.
                    p = name - 2;
                    c = '[';
                    if (t == c)
                        matched = true;
                    // Goes to the loop's condition, which still steps `p` on, to the ':' after
                    // this '['.
                    continue;
                }
                bool known = false;
                if (InClass(name, static_cast<std::size_t>(size), t, known))
                    matched = true;
                // An unknown class name makes the match fail as a whole, as an unclosed set does,
                // even if another member took the character.
                if (!known)
                    return kAbortAll;
                c = 0;
            } else if (t == c) {
                matched = true;
            }
        } while (previous = c, (c = *++p) != ']');
        // A slash is refused even by a negated set, so "[!a]" cannot cross from one folder into
        // the next.
        if (matched == negated || t == '/')
            return kNoMatch;
        return kMatch;
    }

    // Handles a run of stars at `p`. On kGoOn both references stand on a slash, and the step of
    // Run's loop passes the two; with another result Run returns at once, so their positions no
    // longer matter.
    Match Star(const Byte*& p, const Byte*& text) const
    {
        bool matchSlash = false;
        if (*++p == '*') {
            const Byte* before = p - 2;
            while (*++p == '*') {
            }
            if ((before < patternStart || *before == '/') &&
                (*p == '\0' || *p == '/' || (p[0] == '\\' && p[1] == '/'))) {
                // "**/" may match no folder at all.
                if (p[0] == '/' && Run(p + 1, text) == kMatch)
                    return kMatch;
                matchSlash = true;
            }
        }
        if (*p == '\0') {
            if (!matchSlash && FindSlash(text))
                return kNoMatch;
            return kMatch;
        }
        if (!matchSlash && *p == '/') {
            const Byte* slash = FindSlash(text);
            if (!slash)
                return kNoMatch;
            text = slash;
            return kGoOn;
        }
        Byte t = text < end ? *text : 0;
        while (text < end) {
            if (!IsSpecial(*p)) {
                const Byte literal = *p;
                // Skips places where the next plain character cannot match, which saves a
                // recursive Run for each; a lone star's search stops at a slash.
                while (text < end && (matchSlash || *text != '/') && *text != literal)
                    ++text;
                if (text == end || *text != literal)
                    return kNoMatch;
                t = *text;
            }
            const Match matched = Run(p, text);
            if (matched != kNoMatch) {
                // An abort from further in also ends this star's tries, since later places leave
                // even less text. Only stars that cross slashes go on after kAbortToStarStar.
                if (!matchSlash || matched != kAbortToStarStar)
                    return matched;
            } else if (!matchSlash && t == '/') {
                // This star may not take the slash, and a lone star further out could not get past
                // it either, so only an outer "**" is worth another try.
                return kAbortToStarStar;
            }
            ++text;
            t = text < end ? *text : 0;
        }
        return kAbortAll;
    }

    Match Run(const Byte* p, const Byte* text) const
    {
        for (; *p; ++text, ++p) {
            // Only stars can match an empty rest, so with another character left in the pattern no
            // later start can help.
            if (text == end && *p != '*')
                return kAbortAll;
            const Byte t = text < end ? *text : 0;
            switch (*p) {
            case '\\':
                ++p;
                if (t != *p)
                    return kNoMatch;
                break;
            case '?':
                if (t == '/')
                    return kNoMatch;
                break;
            case '*': {
                const Match matched = Star(p, text);
                if (matched != kGoOn)
                    return matched;
                break;
            }
            case '[': {
                ++p;
                const Match matched = Set(p, t);
                if (matched != kMatch)
                    return matched;
                break;
            }
            default:
                if (t != *p)
                    return kNoMatch;
                break;
            }
        }
        return text == end ? kMatch : kNoMatch;
    }
};

}  // namespace

namespace {

bool TerminatedGlobMatches(const char* pattern, std::string_view text)
{
    const Byte* p = reinterpret_cast<const Byte*>(pattern);
    const Byte* t = reinterpret_cast<const Byte*>(text.data());
    return Glob{p, t + text.size()}.Run(p, t) == kMatch;
}

}  // namespace

bool GlobMatches(std::string_view pattern, std::string_view text)
{
    // The copy supplies the NUL that ends the pattern, which a string_view need not have.
    return TerminatedGlobMatches(std::string(pattern).c_str(), text);
}

namespace {

// Drops trailing spaces unless escaped with a backslash, as git does.
std::string_view TrimTrailingSpaces(std::string_view line)
{
    std::size_t keep = line.size();
    std::size_t lastSpace = std::string_view::npos;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == ' ') {
            // Marks where the current run of spaces begins; an escaped space is skipped with its
            // backslash and does not count, so of "a\" and two spaces the first space stays.
            if (lastSpace == std::string_view::npos)
                lastSpace = at;
        } else if (line[at] == '\\') {
            if (++at == line.size())
                return line;
            lastSpace = std::string_view::npos;
        } else {
            lastSpace = std::string_view::npos;
        }
    }
    if (lastSpace != std::string_view::npos)
        keep = lastSpace;
    return line.substr(0, keep);
}

bool HasGlobCharacters(std::string_view text)
{
    return text.find_first_of("*?[\\") != std::string_view::npos;
}

// The plain characters a glob starts with.
std::string_view PlainStart(std::string_view glob)
{
    return glob.substr(0, std::min(glob.size(), glob.find_first_of("*?[\\")));
}

// The longest run of plain characters that a text matching `glob` holds:
// one before the first set, between `*` and `?`. None for a glob with `\`
// (escapes) or `**` (which may match nothing, slashes around it included).
std::string_view PlainRunInside(std::string_view glob)
{
    if (glob.find('\\') != std::string_view::npos || glob.find("**") != std::string_view::npos)
        return {};
    // What follows a '[' may be members of the set, of which a text holds only one, so it proves
    // nothing about the text.
    glob = glob.substr(0, std::min(glob.size(), glob.find('[')));
    std::string_view longest;
    while (!glob.empty()) {
        const std::size_t wild = std::min(glob.size(), glob.find_first_of("*?"));
        if (wild > longest.size())
            longest = glob.substr(0, wild);
        // Drops the run and the wildcard after it. In "a*bcd?e" the runs are "a", "bcd" and "e",
        // and "bcd" is kept.
        glob.remove_prefix(std::min(glob.size(), wild + 1));
    }
    return longest;
}

}  // namespace

// False means the line holds no pattern (blank, a comment, or only "!" or "/"); `negated` and
// `foldersOnly` may have been set by then.
bool PathPattern::Parse(std::string_view line)
{
    if (line.empty() || line[0] == '#')
        return false;
    line = TrimTrailingSpaces(line);
    negated = !line.empty() && line[0] == '!';
    if (negated)
        line.remove_prefix(1);
    foldersOnly = !line.empty() && line.back() == '/';
    if (foldersOnly)
        line.remove_suffix(1);
    if (line.empty())
        return false;
    // Decided after the closing slash is gone but before a leading one is: "build/" still matches
    // at any depth, while "/top.txt" is held to the top although its text becomes "top.txt".
    anyDepth = line.find('/') == std::string_view::npos;
    if (!anyDepth && line[0] == '/')
        line.remove_prefix(1);
    glob.assign(line);
    if (!HasGlobCharacters(line)) {
        kind = Kind::Literal;
        literal.assign(line);
    } else if (anyDepth && line[0] == '*' && !HasGlobCharacters(line.substr(1))) {
        // Sound only for a bare name, which has no slash for the star to stop at. "*.txt" keeps
        // ".txt"; a lone "*" keeps nothing and so matches every name.
        kind = Kind::Suffix;
        literal.assign(line.substr(1));
    } else {
        kind = Kind::Glob;
        start.assign(PlainStart(line));
        inside.assign(PlainRunInside(line));
    }
    return true;
}

// Whether the pattern is negated is not looked at here: true means only that it matches, and the
// caller has to apply the '!'.
bool PathPattern::Matches(std::string_view relative, std::string_view name, bool folder) const
{
    if (foldersOnly && !folder)
        return false;
    const std::string_view text = anyDepth ? name : relative;
    switch (kind) {
    case Kind::Literal:
        return text == literal;
    case Kind::Suffix:
        return text.size() >= literal.size() &&
               text.compare(text.size() - literal.size(), literal.size(), literal) == 0;
    case Kind::Glob:
        break;
    }
    // Both tests are necessary but not sufficient: a text without the plain start or the inner run
    // cannot match, and the others still go through the full matcher.
    if (text.compare(0, start.size(), start) != 0 || (!inside.empty() && text.find(inside) == std::string_view::npos))
        return false;
    return TerminatedGlobMatches(glob.c_str(), text);
}
