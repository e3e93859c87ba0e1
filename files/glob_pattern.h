#pragma once

#include <string>
#include <string_view>

// Whether `text` matches the glob `pattern` as git matches paths: `*` and
// `?` stop at '/', `[...]` sets (with `!` or `^` negating, ranges and
// `[:alpha:]` classes) never match '/', `\` takes the next character
// literally, and `**` between slashes (or at either end) spans any number
// of folders: `a/**/b` matches `a/b` and `a/x/y/b`.
bool GlobMatches(std::string_view pattern, std::string_view text);

// One line of an ignore file (.gitignore syntax), or one --include or
// --exclude pattern, ready for matching paths relative to its base folder.
class PathPattern {
public:
    // Reads `line` as git does: trailing spaces dropped unless escaped, a
    // leading `!` negates, a trailing `/` matches folders only, a `/` at the
    // start or in the middle anchors the pattern to the base folder (else it
    // matches a name at any depth). False for a line that holds no pattern
    // (empty, or a comment starting with `#`).
    bool Parse(std::string_view line);

    // Whether the path `relative` (to the base folder, no leading '/'),
    // whose last part is `name`, matches; `folder` tells whether it names one.
    bool Matches(std::string_view relative, std::string_view name, bool folder) const;

    bool Negated() const { return negated; }
    bool FoldersOnly() const { return foldersOnly; }
    // A plain name matched at any depth (`Makefile`): that name, else empty.
    std::string_view AnyDepthName() const { return kind == Kind::Literal && anyDepth ? literal : std::string_view(); }
    // `*` and a plain ending matched at any depth (`*.o`): that ending, else empty.
    std::string_view AnyDepthEnding() const { return kind == Kind::Suffix ? literal : std::string_view(); }

private:
    enum class Kind { Literal, Suffix, Glob };

    std::string glob;
    std::string literal;  // the name for Literal, the ending for Suffix
    // For Glob: what a matching text starts with, and the longest run of
    // plain characters it must hold (empty where no such run is known).
    std::string start;
    std::string inside;
    Kind kind = Kind::Glob;
    bool negated = false;
    bool foldersOnly = false;
    bool anyDepth = false;  // no '/' inside: matched against the last part alone
};
