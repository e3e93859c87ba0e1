/*
 * Checks glob matching and the reading of ignore lines against tables of expected answers. The
 * first table gives a bare glob and a text to GlobMatches. The second parses a whole line into a
 * PathPattern, then asks for the match and the negation separately. Lines that hold no pattern
 * must be refused by Parse.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/glob_pattern.h"

namespace {

TEST(GlobPattern, MatchesAsGitMatchesPaths)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    for (const Case& c : std::vector<Case>{
             {"foo", "foo", true},
             {"foo", "foobar", false},
             {"*", "foo", true},
             {"*", "foo/bar", false},
             {"f*o", "fo", true},
             {"a?c", "abc", true},
             {"a?c", "a/c", false},
             {"**", "a/b/c", true},
             {"**/foo", "foo", true},
             {"**/foo", "x/y/foo", true},
             {"a/**", "a/b/c", true},
             {"a/**", "a", false},
             {"a/**/b", "a/b", true},
             {"a/**/b", "a/x/y/b", true},
             {"a**b", "a/b", false},
             {"a**b", "axxb", true},
             {"*/b", "a/b", true},
             {"*/b", "a/x/b", false},
             {"[a-c]x", "bx", true},
             {"[!a-c]x", "bx", false},
             {"[^a-c]x", "dx", true},
             {"[[:digit:]]*", "7up", true},
             {"[[:upper:]]", "a", false},
             {"[a/]", "/", false},
             {"\\*", "*", true},
             {"\\*", "x", false},
             {"[]]", "]", true},
             {"[!]]", "a", true},
             {"*.txt", "x.txt", true},
             {"*.txt", "dir/x.txt", false},
         }) {
        EXPECT_EQ(GlobMatches(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
    }
}

TEST(PathPattern, ReadsLinesAsGitDoes)
{
    struct Case {
        const char* line;
        const char* path;
        // Whether the path is a folder; build/ matches build only when this is true.
        bool folder;
        bool matches;
        // Kept apart from matches: !keep still matches a/keep, and the caller has to turn that
        // into "not ignored".
        bool negated;
    };
    // In a?c*d the ? takes exactly one character, so abxcd fails at x where c is due, while abcxxd
    // fits with the star taking xx. Likewise x.c1r.t fails because the run .c. is not in it.
    for (const Case& c : std::vector<Case>{
             {"*.log", "deep/x.log", false, true, false},
             {"/top", "top", false, true, false},
             {"/top", "sub/top", false, false, false},
             {"sub/x", "sub/x", false, true, false},
             {"sub/x", "a/sub/x", false, false, false},
             {"build/", "build", true, true, false},
             {"build/", "build", false, false, false},
             {"!keep", "a/keep", false, true, true},
             {"\\!keep", "!keep", false, true, false},
             {"\\#x", "#x", false, true, false},
             {"x   ", "x", false, true, false},
             {"x\\ ", "x ", false, true, false},
             // Globs tried first by their plain start and a plain run they hold.
             {"cscope.*", "a/cscope.out", false, true, false},
             {"cscope.*", "ncscope.out", false, false, false},
             {"*.c.[012]*.*", "x.c.1r.t", false, true, false},
             {"*.c.[012]*.*", "x.c1r.t", false, false, false},
             {"/arch/*/include/", "arch/x86/include", true, true, false},
             {"/arch/*/include/", "arch/x86/includes", true, false, false},
             {"a?c*d", "abxcd", false, false, false},
             {"a?c*d", "abcxxd", false, true, false},
             {"a/**/b", "a/b", false, true, false},
             {"**/b", "b", false, true, false},
             {"x*\\.o", "xy.o", false, true, false},
         }) {
        PathPattern pattern;
        ASSERT_TRUE(pattern.Parse(c.line)) << c.line;
        const std::string path = c.path;
        // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the
        // name.
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(pattern.Matches(path, name, c.folder), c.matches) << c.line << " on " << c.path;
        EXPECT_EQ(pattern.Negated(), c.negated) << c.line;
    }
    // Nothing is left of these once the comment, the blanks, the ! or the slash is taken off.
    for (const char* empty : {"", "# comment", "   ", "!", "/"})
        EXPECT_FALSE(PathPattern().Parse(empty)) << empty;
}

}  // namespace
