/*
 * Checks what parsed commands make of a line, mostly through tables of command, line and expected
 * output that ExpectRows feeds to TransformOne. The later tests use Command directly, to check
 * what it reports about itself: whether it copies lines whole, and which text a line must hold to
 * be changed. Those reports are then compared with real transforms, so the two cannot drift apart
 * unnoticed.
 */
#include "transform_helpers.h"

#include "language/evaluation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fields are C strings and end at the first NUL, so cases with NUL bytes are written with
// sized std::string values in a test of their own.
struct TransformRow {
    const char* command;
    const char* line;
    const char* expected;
};

void ExpectRows(const TransformRow* rows, std::size_t count, bool keepLineIfNoMatch)
{
    for (std::size_t i = 0; i < count; ++i) {
        const TransformRow& row = rows[i];
        // Each row parses a fresh Command, so the order of rows does not matter.
        EXPECT_EQ(TransformOne(row.command, row.line, keepLineIfNoMatch), row.expected)
            << "row " << i << ": command " << row.command << " on line " << row.line;
    }
}

TEST(Transform, RangesOnAbcdefgh)
{
    // Positions start at 1 and negative ones count from the end: in eight letters -3 is position
    // 6, "f". A comma gives a count and a dash an end position, so 3,2 is "cd" but 3-5 is "cde". A
    // start outside the line or an end before the start gives nothing, while an end or count that
    // is too large stops at the line's end, even where the number exceeds 32 bits.
    static const TransformRow rows[] = {
        {"[T]", "abcdefgh", "abcdefgh"},
        {"[T3]", "abcdefgh", "c"},
        {"[T-3]", "abcdefgh", "f"},
        {"[T3,2]", "abcdefgh", "cd"},
        {"[T3-5]", "abcdefgh", "cde"},
        {"[T3--2]", "abcdefgh", "cdefg"},
        {"[T3-]", "abcdefgh", "cdefgh"},
        {"[T-3-]", "abcdefgh", "fgh"},
        {"[T-3,2]", "abcdefgh", "fg"},
        {"[T-5-6]", "abcdefgh", "def"},
        {"[T6,10]", "abcdefgh", "fgh"},
        {"[T0]", "abcdefgh", ""},
        {"[T9]", "abcdefgh", ""},
        {"[T-9]", "abcdefgh", ""},
        {"[U][T2,3]", "abcdefgh", "BCD"},
        {"[T5,]", "abcdefgh", "efgh"},
        {"[T 5]", "abcdefgh", "e"},
        {"[T+5]", "abcdefgh", "e"},
        {"[T1,0]", "abcdefgh", ""},
        {"[T5-4]", "abcdefgh", ""},
        {"[T5-3]", "abcdefgh", ""},
        {"[T1--100]", "abcdefgh", ""},
        {"[T-8--1]", "abcdefgh", "abcdefgh"},
        {"[T2-99999999999]", "abcdefgh", "bcdefgh"},
        {"[T8,4294967295]", "abcdefgh", "h"},
        {"[T99999999999]", "abcdefgh", ""},
        {"[T]", "", ""},
        {"[T1]", "", ""},
    };
    ExpectRows(rows, std::size(rows), true);
}

TEST(Transform, SearchesOnKeyValue)
{
    // Matches may overlap: "aa" lies in "aaaa" at 0, 1 and 2, so after the third comes an empty
    // text, and only the fourth fails and returns the line. An inner sub-command's result is
    // converted before the outer one searches it: with [U], "E" is found in "KEY=VALUE=X" and
    // leaves "Y=VALUE=X", while "e" is not found and the converted text comes back.
    static const TransformRow rows[] = {
        {"[A;=]", "key=value=x", "value=x"},
        {"[B;=]", "key=value=x", "key"},
        {"[A;=;2]", "key=value=x", "x"},
        {"[A;=;0]", "key=value=x", "value=x"},
        {"[A;=;1;e]", "key=value=x", "x"},
        {"[B;=;1;e]", "key=value=x", "key=value"},
        {"[A;=;2;e]", "key=value=x", "value=x"},
        {"[A;=;3]", "key=value=x", "key=value=x"},
        {"[U][A;#]", "key=value=x", "key=value=x"},
        {"[T[A;=]1-3]", "key=value=x", "val"},
        {"[A[B;=;1;e];=]", "key=value=x", "value"},
        {"[[][B;=][]]", "key=value=x", "[key]"},
        {"[A;=;2;]", "key=value=x", "x"},
        {"[A;=;3;e]", "key=value=x", "key=value=x"},
        {"[A;=;4;e]", "key=value=x", "key=value=x"},
        {"[A;a;4294967295]", "aaaa", "aaaa"},
        {"[A;aa;2]", "aaaa", "a"},
        {"[A;aa;3]", "aaaa", ""},
        {"[A;aa;4]", "aaaa", "aaaa"},
        {"[B;aa;2;e]", "aaaa", "a"},
        {"[A;a[;]b]", "xa;by", "y"},
        {"[A;[[][]]]", "f[]g", "g"},
        {"[B;=]/[A;=]", "k=v", "k/v"},
        {"[A;=]", "", ""},
        {"[A;abc]", "ab", "ab"},
        {"[B;x][A;x]", "axb", "ab"},
        {"[T[A[B;=;1;e];=]2-]", "key=value=x", "alue"},
        {"[U][A[T];E]", "key=value=x", "Y=VALUE=X"},
        {"[U][A[T];e]", "key=value=x", "KEY=VALUE=X"},
    };
    ExpectRows(rows, std::size(rows), true);
}

TEST(Transform, SearchesWithoutKeepingTheLine)
{
    // A failed search gives an empty text here, but literals around it are still written, hence
    // "<>".
    static const TransformRow rows[] = {
        {"[A;=;3]", "key=value=x", ""},
        {"[U][A;#]", "key=value=x", ""},
        {"[A;=;2]", "key=value=x", "x"},
        {"<[A;aa;4]>", "aaaa", "<>"},
        {"[T[A;#]]", "key=value=x", ""},
        {"[A;=]", "", ""},
    };
    ExpectRows(rows, std::size(rows), false);
}

TEST(Transform, InnerSearchThatFailsHandsOnTheWholeLine)
{
    // The failed inner search passes on "key=value", and the outer range still cuts 1-3 out of it.
    EXPECT_EQ(TransformOne("[T[A;#]1-3]", "key=value"), "key");
    EXPECT_EQ(TransformOne("[U][T[A;#]1-3]", "key=value"), "KEY");
    // Both searches fail, so the line comes back without the upper case, unlike the range above,
    // whose result is converted.
    EXPECT_EQ(TransformOne("[U][A[A;#];#]", "key=value"), "key=value");
    EXPECT_EQ(TransformOne("[T[A;#]1-3]", "key=value", false), "");
}

TEST(Transform, LiteralsEscapesAndCase)
{
    // With [F], a letter is capitalized at a word start. A non-letter after a letter begins a new
    // word, but one standing at a word start uses that start up: " hello" stays as it is, and in
    // "--b" the second dash starts the word again. Each literal or sub-command begins afresh, so
    // "ab cd" followed by "eF gh" gives "Ab CdEf Gh".
    static const TransformRow rows[] = {
        {"", "anything", ""},
        {"x]y;z", "abc", "x]y;z"},
        {"x[U]x", "", "xX"},
        {"[U]a[[]b[]]c[;]d", "", "A[B]C;D"},
        {"[F][B[A;,];,][n] [U][B;,][n], [A;,;1;e]", "smith,john,1975", "John SMITH, 1975"},
        {"[F][T]", "hello WORLD", "Hello World"},
        {"[F][T]", "o'neil", "O'Neil"},
        {"[F][T]", "x1y", "X1Y"},
        {"[F][T]", " hello", " hello"},
        {"[F][T]", "a-b c", "A-B C"},
        {"[F][T]", "-b --b", "-b --B"},
        {"[F]ab cd[T]", "eF gh", "Ab CdEf Gh"},
        {"[L][T]", "MiXeD 42", "mixed 42"},
        {"[U][T][n][T]", "ab", "ABab"},
        {"[L][C]", "", "1"},
        {"[U][Ca]", "", "A"},
        {"[F][Caa]", "", "Aa"},
        {"[C]:[T]", "", "1:"},
        {"[U][T]", "\xe9t\xc9", "\xe9T\xc9"},
    };
    ExpectRows(rows, std::size(rows), true);
}

TEST(Transform, CaseModeDoesNotCarryOverToTheNextLine)
{
    // [U] comes after [T], so it affects nothing on its own line; if it were carried over, the
    // second result would be "CD".
    EXPECT_EQ(TransformLines("[T][U]", {"ab", "cd"}), (std::vector<std::string>{"ab", "cd"}));
}

TEST(Transform, NulAndHighBytesAreOrdinaryCharacters)
{
    // The lengths are given because construction from a plain C string would stop at the NUL.
    const std::string line("a\0b=\xff\x80z", 7);
    EXPECT_EQ(TransformOne("[T]", line), line);
    EXPECT_EQ(TransformOne("[A;=]", line), std::string("\xff\x80z", 3));
    EXPECT_EQ(TransformOne("[B;=]", line), std::string("a\0b", 3));
    EXPECT_EQ(TransformOne("[U][T]", line), std::string("A\0B=\xff\x80Z", 7));
    EXPECT_EQ(TransformOne(std::string("[A;\0]", 5), line), std::string("b=\xff\x80z", 5));
    EXPECT_EQ(TransformOne(std::string("\x80\0[T2]", 6), line), std::string("\x80\0\0", 3));
    EXPECT_EQ(TransformOne("[A;\xff]", line), std::string("\x80z", 2));
}
} // namespace

namespace {

// Nesting is not bounded by the stack: parsing, transforming and destroying a
// chain of many inner sub-commands must not recurse once per level.
TEST(Transform, DeeplyNestedInnerSubCommands)
{
    constexpr std::size_t depth = 300000;
    std::string ranges;
    for (std::size_t i = 0; i < depth; ++i)
        ranges += "[T";
    ranges += std::string(depth, ']');
    EXPECT_EQ(TransformOne("[U]" + ranges, "abc=def"), "ABC=DEF");

    std::string searches;
    // The depth is even, so the innermost search is an [A.
    for (std::size_t i = 0; i < depth; ++i)
        searches += i % 2 ? "[A" : "[B";
    searches += ";=]";
    // Starts at 1 because the innermost level is already closed by ";=]". That level yields "def";
    // the levels around it look for "#", fail and hand "def" on, or nothing when lines are not
    // kept.
    for (std::size_t i = 1; i < depth; ++i)
        searches += ";#]";
    EXPECT_EQ(TransformOne(searches, "abc=def"), "def");
    EXPECT_EQ(TransformOne(searches, "abc=def", false), "");

    Command command;
    // Failed parses must cope with the depth too: first a chain lacking its last bracket, then a
    // complete chain followed by an unclosed one.
    EXPECT_FALSE(command.Parse(ranges.substr(0, ranges.size() - 1)));
    EXPECT_FALSE(command.Parse(ranges + std::string(depth, 'x') + "[T[U]"));
}

// Only a command that gives each line back whole in one case may be run
// over many lines at once; and such a run must match line by line.
TEST(Transform, CommandsThatCopyLinesWhole)
{
    struct Row {
        const char* command;
        bool copies;
        CaseMode mode;
    };
    // The last case mode before [T] decides. Anything else that writes text, or a mode after [T],
    // rules a command out, even where the output would be the same, as with "[T][U]".
    const Row rows[] = {
        {"[T]", true, CaseMode::Normal},
        {"[U][T]", true, CaseMode::Upper},
        {"[L][U][T]", true, CaseMode::Upper},
        {"[U][n][T]", true, CaseMode::Normal},
        {"[L][T]", true, CaseMode::Lower},
        {"[F][T]", true, CaseMode::Capitalized},
        {"[F][U][T]", true, CaseMode::Upper},
        {"[T]x", false, CaseMode::Normal},
        {"x[T]", false, CaseMode::Normal},
        {"[T][U]", false, CaseMode::Normal},
        {"[T][T]", false, CaseMode::Normal},
        {"[T2]", false, CaseMode::Normal},
        {"[T[A;=]]", false, CaseMode::Normal},
        {"[A;=]", false, CaseMode::Normal},
        {"[C][T]", false, CaseMode::Normal},
        {"[U]", false, CaseMode::Normal},
        {"", false, CaseMode::Normal},
    };
    // The bytes \xe9\xc9 are not valid UTF-8, so Transform treats this line as bytes, as the
    // ConvertCase call below does.
    const std::string line = "mIxed Case=1 \xe9\xc9 ok";
    for (const Row& row : rows) {
        Command command;
        ASSERT_TRUE(command.Parse(row.command)) << row.command;
        // Starts as Upper so that a row expecting another mode passes only if CopiesLines really
        // sets it.
        CaseMode mode = CaseMode::Upper;
        EXPECT_EQ(command.CopiesLines(mode), row.copies) << row.command;
        if (!row.copies)
            continue;
        EXPECT_EQ(mode, row.mode) << row.command;
        std::string converted = line;
        ConvertCase(converted.data(), converted.size(), mode);
        EXPECT_EQ(TransformOne(row.command, line), converted) << row.command;
    }
}

TEST(Command, TellsTheTextEveryLineItChangesHolds)
{
    struct Row {
        const char* command;
        const char* text;  // empty: none
    };
    // A text is reported only for a lone search with nothing but case modes around it, and with
    // escapes resolved: "[[][]]" stands for "[]". A literal, a counter or a second sub-command
    // could change lines that lack the text.
    const Row rows[] = {
        {"[A;=]", "="},
        {"[B;Linus Torvalds]", "Linus Torvalds"},
        {"[U][A;=;2;e]", "="},
        {"[L][B;ab][n]", "ab"}, {"[F][A;ab]", "ab"},
        {"[A;[[][]]]", "[]"},
        {"x[A;=]", ""},
        {"[A;=]x", ""},
        {"[A;=][B;=]", ""},
        {"[T[A;=]]", ""},
        {"[C][A;=]", ""},
        {"[T]", ""},
        {"", ""},
    };
    // None of these holds any of the texts above.
    const std::string lines[] = {"", "plain line", "mIxed Case 1 \xe9\xc9", "a", "Linus"};
    for (const Row& row : rows) {
        Command command;
        ASSERT_TRUE(command.Parse(row.command)) << row.command;
        EXPECT_EQ(command.TextOfEveryChangedLine(), row.text) << row.command;
        // Lines without the text must come back unchanged, even under a case mode such as [U].
        if (*row.text != '\0') {
            for (const std::string& line : lines)
                EXPECT_EQ(TransformOne(row.command, line), line) << row.command << " on " << line;
        }
        // When lines are not kept, a failed search empties the line, so lines lacking the text
        // change too and no text may be reported.
        command.SetKeepLineIfNoMatch(false);
        EXPECT_EQ(command.TextOfEveryChangedLine(), "") << row.command << " without kept lines";
    }
}

} // namespace
