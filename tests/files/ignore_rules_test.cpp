#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/ignore_rules.h"

namespace {

struct VerdictCase {
    const char* path;
    bool folder;
    IgnoreVerdict expected;
};

// Plain names, endings and general globs are tried apart: the last pattern
// that matches still decides, whichever kind it is and wherever the one
// before it lies.
TEST(JudgeByList, TheLastMatchingPatternDecidesAcrossEveryKind)
{
    PatternList list{"top", {}, {}};
    list.AddLines("*.o\n"
                  "keep.o\n"
                  "!keep.o\n"
                  "!*.d.o\n"
                  "x?.o\n"
                  "build/\n"
                  "!build\n"
                  "/only.o\n"
                  "sub/**/*.txt\n"
                  "!sub/a/b.txt\n"
                  "*\n"
                  "!*.c\n"
                  "!Makefile\n");
    const std::vector<VerdictCase> cases = {
        {"top/a.c", false, IgnoreVerdict::Kept},  // !*.c after *
        {"top/a.o", false, IgnoreVerdict::Ignored},  // *
        {"top/Makefile", false, IgnoreVerdict::Kept},
        {"top/dir/Makefile", true, IgnoreVerdict::Kept},
        {"top/build", true, IgnoreVerdict::Ignored},  // * after !build
        {"other/a.o", false, IgnoreVerdict::Unsaid},  // not under the list's folder
        {"top", true, IgnoreVerdict::Unsaid},
    };
    for (const VerdictCase& one : cases)
        EXPECT_EQ(JudgeByList(list, one.path, one.folder), one.expected) << one.path;

    PatternList noStar{"", {}, {}};
    noStar.AddLines("*.o\nkeep.o\n!keep.o\n!*.d.o\nx?.o\nbuild/\n!build\n/only.o\nsub/**/*.txt\n!sub/a/b.txt\n");
    const std::vector<VerdictCase> more = {
        {"a.o", false, IgnoreVerdict::Ignored},
        {"deep/keep.o", false, IgnoreVerdict::Kept},  // the name's negation after the ending
        {"y.d.o", false, IgnoreVerdict::Kept},  // an ending's negation after another ending
        {"xd.d.o", false, IgnoreVerdict::Kept},
        {"xa.o", false, IgnoreVerdict::Ignored},  // a general glob after the endings
        {"build", true, IgnoreVerdict::Kept},  // a name's negation after a folder name
        {"build", false, IgnoreVerdict::Kept},
        {"only.o", false, IgnoreVerdict::Ignored},
        {"sub/x/y/c.txt", false, IgnoreVerdict::Ignored},
        {"sub/a/b.txt", false, IgnoreVerdict::Kept},
        {"c.txt", false, IgnoreVerdict::Unsaid},
        {"o", false, IgnoreVerdict::Unsaid},
    };
    for (const VerdictCase& one : more)
        EXPECT_EQ(JudgeByList(noStar, one.path, one.folder), one.expected) << one.path;
}

}  // namespace
