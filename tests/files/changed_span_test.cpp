#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "files/changed_span.h"

namespace {

using namespace std::string_literals;

// Each text is written with its changed part between '{' and '}', which no
// text below holds otherwise.
struct Marked {
    std::string text;
    std::size_t begin;
    std::size_t end;
};

Marked Unmark(const std::string& marked)
{
    const std::size_t open = marked.find('{');
    const std::size_t close = marked.find('}');
    std::string text = marked.substr(0, open) + marked.substr(open + 1, close - open - 1) +
                       marked.substr(close + 1);
    return {text, open, close - 1};
}

struct SpanCase {
    const char* name;
    SpanUnit unit;
    std::string oldMarked;
    std::string newMarked;
};

const SpanCase kSpanCases[] = {
    {"same text", SpanUnit::CodePoints, "abc{}", "abc{}"},
    {"both empty", SpanUnit::CodePoints, "{}", "{}"},
    {"one letter replaced", SpanUnit::CodePoints, "ab{c}d", "ab{X}d"},
    {"inserted at the start", SpanUnit::CodePoints, "{}key", "{Line 1: }key"},
    {"appended", SpanUnit::CodePoints, "key{}", "key{=1}"},
    {"all removed", SpanUnit::CodePoints, "{abc}", "{}"},
    {"repeated letter inserted, no overlap", SpanUnit::CodePoints, "aa{}", "aa{a}"},
    {"repeated letter removed, no overlap", SpanUnit::CodePoints, "aa{a}", "aa{}"},
    {"case changed in the middle", SpanUnit::CodePoints, "caf{é}s", "caf{É}s"},
    // é is C3 A9, è is C3 A8: the shared lead byte belongs to the change.
    {"code points sharing a lead byte", SpanUnit::CodePoints, "x{é}y", "x{è}y"},
    // ĩ is C4 A9: the shared continuation byte at the end belongs to it too.
    {"code points sharing a last byte", SpanUnit::CodePoints, "x{é}y", "x{ĩ}y"},
    {"bytes: the shared lead byte stays outside", SpanUnit::Bytes, "x\xc3{\xa9}y", "x\xc3{\xa8}y"},
    {"bytes: Latin-1 letters", SpanUnit::Bytes, "caf{\xe9}", "caf{\xc9}"},
    {"control characters", SpanUnit::Bytes, "a{\x01}b\0"s, "a{\x02}b\0"s},
};

TEST(ChangedSpan, FindsTheChangedPartOfEachCase)
{
    for (const SpanCase& row : kSpanCases) {
        const Marked before = Unmark(row.oldMarked);
        const Marked after = Unmark(row.newMarked);
        ASSERT_EQ(before.begin, after.begin) << row.name;
        const ChangedSpan span = FindChangedSpan(before.text, after.text, row.unit);
        EXPECT_EQ(span.begin, before.begin) << row.name;
        EXPECT_EQ(span.oldEnd, before.end) << row.name;
        EXPECT_EQ(span.newEnd, after.end) << row.name;
        EXPECT_EQ(span.Unchanged(), before.text == after.text) << row.name;
    }
}

// The places in characters: what a row of code points or of Latin-1 bytes
// marks.
TEST(ChangedSpan, CountsPlacesInCharactersOfItsUnit)
{
    const struct {
        const char* name;
        SpanUnit unit;
        std::string before;
        std::string after;
        std::size_t beginChars, oldEndChars, newEndChars;
    } rows[] = {
        {"UTF-8 letters before and inside", SpanUnit::CodePoints, "çà-été", "çà-ÉTÉ!", 3, 6, 7},
        {"the same bytes counted one by one", SpanUnit::Bytes, "çà-été", "çà-ÉTÉ!", 6, 10, 11},
        {"a four-byte code point", SpanUnit::CodePoints, "a😀b", "a😀c", 2, 3, 3},
    };
    for (const auto& row : rows) {
        const ChangedSpan span = FindChangedSpan(row.before, row.after, row.unit);
        EXPECT_EQ(span.beginChars, row.beginChars) << row.name;
        EXPECT_EQ(span.oldEndChars, row.oldEndChars) << row.name;
        EXPECT_EQ(span.newEndChars, row.newEndChars) << row.name;
    }
}

}  // namespace
