/*
 * Checks what Command::Parse makes of a command text: whether it accepts it, where and why it
 * refuses it, and which sub-commands it builds. A text is split into literal pieces and bracketed
 * sub-commands, and those for ranges and searches may hold another sub-command inside. After a
 * refusal the error gives a position and a reason, and the command holds no sub-commands. Most
 * tests put one Command through many texts in a row, so they also show that no result leaks into
 * the next.
 */
#include "language/command.h"
#include "language/counter.h"
#include "language/sub_command.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Parse, AcceptsEachText)
{
    // Outside brackets ']' and ';' are ordinary text, so "x]y;z" is valid, and "[T3,]x]" is a
    // range followed by the literal "x]". A number may have a space before it, the end or length
    // of a range may be left out, and "[A;x;2;]" may end in a bare ';'. "[C+5-2:12]" is start 5,
    // step -2, width 12.
    static const char* const texts[] = {
        "",
        "x]y;z",
        "[]]",
        "[[]x[]]",
        "[U][L][F][n][;]",
        "[T5,]",
        "[T 5]",
        "[T-3-]",
        "[T3--2]",
        "[A;x;2;]",
        "[A;x;2;e]",
        "[A;a[;]b]",
        "[T[A[B[T2-]; ];x;3;e]1-3]",
        "[C:3]",
        "[C-5]",
        "[C 5]",
        "[C+5-2:12]",
        "[Cabcdef]",
        "[C:4096]",
        "[T3,]x]",
        "[A;x;+2]",
        "[C1:+3]",
    };
    Command command;
    for (const char* text : texts) {
        EXPECT_TRUE(command.Parse(text)) << "text " << text;
        // A successful parse leaves the reason empty, so a caller can read it without knowing the
        // result.
        EXPECT_EQ(command.Error().reason, "") << "text " << text;
    }
}

// Each refused text, with where (characters before the fault) and why.
TEST(Parse, RefusesEachTextSayingWhereAndWhy)
{
    struct Row {
        const char* text;
        std::size_t position;
        const char* reason;
    };
    // The position is the number of characters before the fault, so a text that merely ends too
    // early reports its full length. In "[T3-4-5]" the second '-' has "[T3-4" before it, which
    // gives 5. Some faults are placed at the start of the part they spoil: "[C5x]" gives 2, where
    // the start begins, "[C5+0]" gives 3, at the sign of the step, and "[C:4097]" gives 3, at the
    // width. "[]" counts as an unfinished "[]]" escape, so it lacks a ']' rather than a letter.
    static const Row rows[] = {
        // 1: the text ends after "[" or inside an argument part
        {"[", 1, "a command letter expected"},
        {"abc[", 4, "a command letter expected"},
        {"[T", 2, "a position or ']' expected"},
        {"[T3", 3, "'-', ',' or ']' expected"},
        {"[T3-", 4, "']' expected"},
        {"[T3,2", 5, "']' expected"},
        {"[T[A;x]", 7, "a position or ']' expected"},
        {"[A;x", 4, "';' or ']' expected"},
        {"[A;x;2", 6, "';' or ']' expected"},
        {"[A;x;2;", 7, "']' or 'e]' expected"},
        {"[A;x;2;e", 8, "']' expected"},
        {"[A;x[]", 4, "only [[], []] and [;] may stand in a search text"},
        {"[C", 2, "a start, ':' or ']' expected"},
        {"[C5", 3, "'+', '-', ':' or ']' expected"},
        {"[C5+1", 5, "':' or ']' expected"},
        {"[C5:3", 5, "']' expected"},
        {"[U", 2, "']' expected"},
        // 2: not a command letter, or not allowed where it stands
        {"[]", 2, "']' expected"},
        {"[]x", 2, "']' expected"},
        {"[u]", 1, "unknown letter 'u'"},
        {"[X]", 1, "unknown letter 'X'"},
        {"[T[U]]", 3, "a case switch is not allowed inside [T]"},
        {"[T[C]]", 3, "a counter is not allowed inside [T]"},
        {"[A[n];x]", 3, "a case switch is not allowed inside [A]"},
        {"[B[[]];x]", 3, "an escape is not allowed inside [B]"},
        {"[T[T[T[;]]]]", 7, "an escape is not allowed inside [T]"},
        // 3: a letter without arguments not followed at once by "]"
        {"[U ]", 2, "']' expected"},
        {"[Lx]", 2, "']' expected"},
        {"[[x]", 2, "']' expected"},
        {"[;;]", 2, "']' expected"},
        // 4: range numbers
        {"[T5,-3]", 4, "'-' is not allowed here"},
        {"[T5-3x]", 5, "'x' is not allowed in a number"},
        {"[T-]", 3, "a number expected"},
        {"[T,3]", 2, "a number expected"},
        {"[T--3]", 3, "a number expected"},
        {"[T3,2,1]", 5, "',' is not allowed in a number"},
        {"[Tx]", 2, "a number expected"},
        {"[T3-4-5]", 5, "'-' is not allowed in a number"},
        // 5: search arguments
        {"[A=]", 2, "';' expected"},
        {"[A;]", 3, "the search text is empty"},
        {"[A;;2]", 3, "the search text is empty"},
        {"[A;x;]", 5, "a number expected"},
        {"[A;x;2;f]", 7, "']' or 'e]' expected"},
        {"[A;x;2;e;]", 8, "']' expected"},
        {"[A;x[y]", 4, "only [[], []] and [;] may stand in a search text"},
        {"[A;x[U]]", 4, "only [[], []] and [;] may stand in a search text"},
        {"[A;x;y]", 5, "a number expected"},
        {"[A;x;2x]", 6, "'x' is not allowed in a number"},
        {"[B[A;x]]", 7, "';' expected"},
        // 6: counter arguments
        {"[C1:]", 4, "a number expected"},
        {"[C5+]", 4, "a number expected"},
        {"[C5+x]", 4, "a number expected"},
        {"[C5+1x]", 5, "'x' is not allowed in a number"},
        {"[C:x]", 3, "a number expected"},
        {"[Ca1]", 3, "a counter starts at a number or at letters a to z"},
        {"[C a]", 2, "a counter starts at a number or at letters a to z"},
        {"[C5x]", 2, "a counter starts at a number or at letters a to z"},
        {"[Cabcdefg]", 8, "a counter starts at 6 letters at most"},
        {"[C5+0]", 3, "a step of 0 is not allowed"},
        {"[Ca+0]", 3, "a counter of letters needs a step of 1 or more"},
        {"[Ca-1]", 3, "a counter of letters needs a step of 1 or more"},
        {"[C-]", 2, "a counter starts at a number or at letters a to z"},
        {"[C[]", 2, "a counter starts at a number or at letters a to z"},
        // 7: a nested sub-command fails
        {"[T[A;]]", 5, "the search text is empty"},
        {"[A[T3,-1];x]", 6, "'-' is not allowed here"},
        // an unsigned number with a '-' sign, and a width above 4096
        {"[T1---2]", 5, "'-' is not allowed here"},
        {"[A;x;-1]", 5, "'-' is not allowed here"},
        {"[A;x; -1;e]", 6, "'-' is not allowed here"},
        {"[C1:-3]", 4, "'-' is not allowed here"},
        {"[C1:-0]", 4, "'-' is not allowed here"},
        {"[T3, -2]", 5, "'-' is not allowed here"},
        {"[C:4097]", 3, "a width of at most 4096 expected"},
        {"[C:99999999999]", 3, "a width of at most 4096 expected"},
    };
    Command command;
    for (const Row& row : rows) {
        // Parse reports a refusal by its return value; the details are then read from Error().
        EXPECT_FALSE(command.Parse(row.text)) << "text " << row.text;
        EXPECT_EQ(command.Error().position, row.position) << "text " << row.text;
        EXPECT_EQ(command.Error().reason, row.reason) << "text " << row.text;
    }
}

// Positions count code points in a UTF-8 text and bytes in any other.
TEST(Parse, PositionsCountCharacters)
{
    struct Row {
        const char* text;
        std::size_t position;
        const char* reason;
    };
    // In "abé[X]" the é is two bytes but one code point, so X has 4 characters before it. In
    // "ab\xe9[X]" the lone byte is not valid UTF-8, so bytes are counted, which also gives 4. The
    // reasons quote the whole character, not its first byte.
    static const Row rows[] = {
        {"abé[X]", 4, "unknown letter 'X'"},
        {"ab\xe9[X]", 4, "unknown letter 'X'"},
        {"[\xc3\xa9]", 1, "unknown letter '\xc3\xa9'"},
        {"日本[T1,x]", 6, "a number expected"},
        {"😀[T[U]]", 4, "a case switch is not allowed inside [T]"},
        {"[A;é;2é]", 6, "'é' is not allowed in a number"},
    };
    Command command;
    for (const Row& row : rows) {
        EXPECT_FALSE(command.Parse(row.text)) << "text " << row.text;
        EXPECT_EQ(command.Error().position, row.position) << "text " << row.text;
        EXPECT_EQ(command.Error().reason, row.reason) << "text " << row.text;
    }
}

TEST(Parse, ResultOfEachText)
{
    Command command;

    ASSERT_TRUE(command.Parse("Line [C]: [T]"));
    const auto& subs = command.SubCommands();
    // The literal pieces "Line " and ": " count as sub-commands, which makes four with the counter
    // and the range.
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[0]->GetText(), "Line ");
    ASSERT_NE(subs[1]->GetCounter(), nullptr);
    // A bare "[C]" starts at 1 with step 1, and a width of 0 means no padding.
    EXPECT_EQ(subs[1]->GetCounter()->Start(), 1);
    EXPECT_EQ(subs[1]->GetCounter()->Step(), 1);
    EXPECT_EQ(subs[1]->GetWidth(), 0u);
    EXPECT_EQ(subs[2]->GetText(), ": ");
    // "[T]" is stored as a range from the first character to the first counted from the end, which
    // is the whole text.
    const SubCommand::RangeFields& whole = subs[3]->GetRange();
    EXPECT_TRUE(whole.firstFromStart);
    EXPECT_FALSE(whole.secondFromStart);
    EXPECT_TRUE(whole.secondIsEnd);
    EXPECT_EQ(whole.first, 1u);
    EXPECT_EQ(whole.second, 1u);
    // The indices count all sub-commands, literals included, so the counter after "Line " is
    // number 1.
    EXPECT_EQ(command.CounterIndices(), std::vector<unsigned>{1});

    // The '=' between the brackets is a literal, while the ones inside are search texts. [A] and
    // [B] give the same kind and differ only in takeAfter.
    ASSERT_TRUE(command.Parse("[U][B;=][n]=[A;=]"));
    ASSERT_EQ(command.SubCommands().size(), 5u);
    const SubCommand::Kind kinds[] = {SubCommand::UpperCase, SubCommand::Search, SubCommand::NormalCase,
                                      SubCommand::Literal, SubCommand::Search};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(command.SubCommands()[i]->GetKind(), kinds[i]) << "sub-command " << i;
    EXPECT_FALSE(command.SubCommands()[1]->GetSearch().takeAfter);
    EXPECT_TRUE(command.SubCommands()[4]->GetSearch().takeAfter);
    EXPECT_TRUE(command.CounterIndices().empty());

    // The first and third '-' are signs that count from the end, and the second separates the two
    // positions. The range runs from the second last to the third last character, and parsing
    // accepts that order.
    ASSERT_TRUE(command.Parse("[T-2--3]"));
    const SubCommand::RangeFields& fromEnd = command.SubCommands()[0]->GetRange();
    EXPECT_FALSE(fromEnd.firstFromStart);
    EXPECT_FALSE(fromEnd.secondFromStart);
    EXPECT_TRUE(fromEnd.secondIsEnd);
    EXPECT_EQ(fromEnd.first, 2u);
    EXPECT_EQ(fromEnd.second, 3u);

    // After ',' the second number is not an end position, so the same field is marked differently
    // from the one after '-'.
    ASSERT_TRUE(command.Parse("[T3,2]"));
    EXPECT_FALSE(command.SubCommands()[0]->GetRange().secondIsEnd);
    EXPECT_EQ(command.SubCommands()[0]->GetRange().second, 2u);

    // The escape [;] is stored as a plain ';', so the pattern is "a;b". The closing e turns the
    // search direction around.
    ASSERT_TRUE(command.Parse("[A;a[;]b;7;e]"));
    const SubCommand::SearchFields& search = command.SubCommands()[0]->GetSearch();
    EXPECT_EQ(search.pattern, "a;b");
    EXPECT_EQ(search.occurrence, 7u);
    EXPECT_FALSE(search.forward);
    // A search in the text itself has no inner sub-command, unlike the range in the next case.
    EXPECT_EQ(command.SubCommands()[0]->Inner(), nullptr);

    ASSERT_TRUE(command.Parse("[T[A;=]1-3]"));
    const SubCommand* inner = command.SubCommands()[0]->Inner();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetKind(), SubCommand::Search);
    EXPECT_EQ(inner->GetSearch().pattern, "=");

    ASSERT_TRUE(command.Parse("[C10-2:4]"));
    EXPECT_EQ(command.SubCommands()[0]->GetCounter()->Start(), 10);
    EXPECT_EQ(command.SubCommands()[0]->GetCounter()->Step(), -2);
    EXPECT_EQ(command.SubCommands()[0]->GetWidth(), 4u);

    // A letter start is stored as its number: "aa" is 26 + 1 = 27.
    ASSERT_TRUE(command.Parse("[Caa+2]"));
    EXPECT_FALSE(command.SubCommands()[0]->GetCounter()->IsNumeric());
    EXPECT_EQ(command.SubCommands()[0]->GetCounter()->Start(), 27);
    EXPECT_EQ(command.SubCommands()[0]->GetCounter()->Step(), 2);

    // Starts and steps beyond 32 bits are clamped to the nearest limit instead of being refused.
    ASSERT_TRUE(command.Parse("[C99999999999][C-99999999999+99999999999]"));
    EXPECT_EQ(command.SubCommands()[0]->GetCounter()->Start(), 2147483647);
    EXPECT_EQ(command.SubCommands()[1]->GetCounter()->Start(), -2147483647 - 1);
    EXPECT_EQ(command.SubCommands()[1]->GetCounter()->Step(), 2147483647);

    ASSERT_TRUE(command.Parse("[C]x[C]"));
    // The literal x stands between the counters, so their indices are 0 and 2.
    EXPECT_EQ(command.CounterIndices(), (std::vector<unsigned>{0, 2}));
}

TEST(Parse, FailureLeavesNothingBehind)
{
    Command command;
    ASSERT_TRUE(command.Parse("[C][T]"));
    // The counter and the literal are complete before the fault at the end. Neither they nor the
    // sub-commands of the earlier parse may remain.
    EXPECT_FALSE(command.Parse("[C]x[T"));
    EXPECT_TRUE(command.SubCommands().empty());
    EXPECT_TRUE(command.CounterIndices().empty());
    ASSERT_TRUE(command.Parse("[T2]"));
    // The old content shows that Transform replaces the output instead of adding to it.
    std::string output = "old";
    command.Transform("abc", output);
    // "[T2]" takes the second character alone, not everything from there on.
    EXPECT_EQ(output, "b");
}

} // namespace
