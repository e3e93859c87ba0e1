#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/glob_pattern.h"

// The patterns of one ignore file (.gitignore, .ignore, .git/info/exclude)
// or of the user's exclude list, for paths under the folder `base`.
struct PatternList {
    // The folder the patterns are relative to, as a path from the top of the
    // walk's rules ("" for the top itself, else without a trailing '/').
    std::string base;
    std::vector<PathPattern> patterns;

    // Reads the lines of `text` as git reads an ignore file: a UTF-8 byte
    // order mark at the start is skipped, lines end at LF (a CR before it is
    // dropped), blank lines and `#` comments hold no pattern.
    void AddLines(std::string_view text);

    // The patterns by what a name must be like to match them, so that a
    // path is tried only against those that may match it: positions in
    // `patterns`, in their order. AddLines keeps it up to date.
    struct Index {
        std::unordered_map<std::size_t, std::vector<std::uint32_t>> byNameHash;  // plain names
        std::array<std::vector<std::uint32_t>, 256> byLastByte;  // `*` and an ending, by its last byte
        std::vector<std::uint32_t> others;
    };
    Index index;
};

// What the patterns say of one path.
enum class IgnoreVerdict { Unsaid, Ignored, Kept };

// The ignore files that apply at one point of a walk, most telling first:
// deeper folders before shallower ones, within a folder .ignore before
// .gitignore, and .git/info/exclude last. Within a list the last pattern
// that matches decides (a `!` pattern keeps), as git decides.
class IgnoreStack {
public:
    // Puts `list` above all others (it must live on until popped).
    void Push(const PatternList* list) { lists.push_back(list); }
    void Pop() { lists.pop_back(); }
    std::size_t Size() const { return lists.size(); }

    // The verdict on `path` (from the top, no leading '/'), a folder or not.
    IgnoreVerdict Judge(std::string_view path, bool folder) const;

private:
    std::vector<const PatternList*> lists;  // least telling first
};

// The verdict of one list alone.
IgnoreVerdict JudgeByList(const PatternList& list, std::string_view path, bool folder);
