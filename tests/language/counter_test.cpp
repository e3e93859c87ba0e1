/*
 * Checks the counters of the command language, both through whole commands run over rows of text
 * and on Counter objects directly. A counter runs over 32-bit numbers or over letters, where the
 * letters are a number written in another form. The tests follow the values through stepping,
 * resetting and placing at a row, and compare each of these ways with the text it should give.
 * Whole commands have to be parsed before they can transform a row.
 */
#include "transform_helpers.h"

#include "language/counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Successive texts of a command on successive empty lines.
std::vector<std::string> Sequence(const char* commandText, std::size_t count)
{
    // The lines are empty, so what comes back is the counter text alone, one text for each row.
    return TransformLines(commandText, std::vector<std::string>(count));
}

TEST(Counter, SequencesOfTexts)
{
    struct Row {
        const char* command;
        std::vector<std::string> texts;
    };
    // The width counts the minus sign, so -3 at width 3 is "-03", and a longer number such as
    // -1234 is not cut. Numbers wrap at 32 bits, from 2147483647 to -2147483648. Letters take no
    // padding, and a step that carries them past the 32-bit range gives an empty text. The case
    // pattern is applied from the left and added letters are lower case, so "zZ" is followed by
    // "aAa" and "Zz" by "Aaa".
    static const Row rows[] = {
        {"[C]", {"1", "2", "3"}},
        {"[C0]", {"0", "1", "2"}},
        {"[C007]", {"7", "8", "9"}},
        {"[C10-2]", {"10", "8", "6"}},
        {"[C:3]", {"001", "002", "003"}},
        {"[C-3:3]", {"-03", "-02", "-01", "000", "001"}},
        {"[C5:1]", {"5", "6", "7"}},
        {"[C5-1]", {"5", "4", "3", "2", "1", "0", "-1", "-2"}},
        {"[C-5:4]", {"-005"}},
        {"[C-1234:3]", {"-1234"}},
        {"[C 5]", {"5", "6"}},
        {"[Cx+2]", {"x", "z", "ab", "ad"}},
        {"[CzZ]", {"zZ", "aAa", "aAb"}},
        {"[Ca:3]", {"a", "b", "c"}},
        {"[Cy]", {"y", "z", "aa", "ab"}},
        {"[Czy]", {"zy", "zz", "aaa"}},
        {"[CZz]", {"Zz", "Aaa"}},
        {"[Czzzzzz]", {"zzzzzz", "aaaaaaa"}},
        {"[CAz]", {"Az", "Ba"}},
        {"[C][Ca]", {"1a", "2b", "3c"}},
        {"[C2147483646]", {"2147483646", "2147483647", "-2147483648", "-2147483647"}},
        {"[C-2147483647-1]", {"-2147483647", "-2147483648", "2147483647"}},
        {"[C-2147483648:12]", {"-02147483648"}},
        {"[Ca+2147483647]", {"a", ""}},
        {"[C2147483647+1:3]", {"2147483647", "-2147483648"}},
        {"[C-7:32]", {"-" + std::string(30, '0') + "7", "-" + std::string(30, '0') + "6"}},
        {"[C-5:40]", {"-" + std::string(38, '0') + "5"}},
        {"[C123:33]", {std::string(30, '0') + "123"}},
        {"[C5:4096]", {std::string(4095, '0') + "5"}},
    };
    // The number of expected texts sets how many rows are run.
    for (const Row& row : rows)
        EXPECT_EQ(Sequence(row.command, row.texts.size()), row.texts) << "command " << row.command;
}

TEST(Counter, AlphabeticRunsThroughTheAlphabet)
{
    const std::vector<std::string> lower = Sequence("[Ca]", 28);
    const std::vector<std::string> upper = Sequence("[CA]", 28);
    // "AA" is number 27 and "ZZ" is 702, which makes 676 two-letter texts. Index 675 is therefore
    // the last of them and index 676 the first with three letters.
    const std::vector<std::string> doubleUpper = Sequence("[CAA]", 677);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(lower[i], std::string(1, static_cast<char>('a' + i)));
        EXPECT_EQ(upper[i], std::string(1, static_cast<char>('A' + i)));
    }
    EXPECT_EQ(lower[26], "aa");
    EXPECT_EQ(lower[27], "ab");
    // The start had one letter, so only the first letter has a case to keep and the one added by
    // the carry is lower case.
    EXPECT_EQ(upper[26], "Aa");
    EXPECT_EQ(upper[27], "Ab");
    EXPECT_EQ(doubleUpper[0], "AA");
    EXPECT_EQ(doubleUpper[1], "AB");
    EXPECT_EQ(doubleUpper[675], "ZZ");
    EXPECT_EQ(doubleUpper[676], "AAa");
}

TEST(Counter, LettersAndNumbers)
{
    struct Row {
        const char* letters;
        std::int32_t value;
    };
    // Letters count in base 26 with digits 1 to 26 and no zero: "aa" is 1 * 26 + 1 = 27 and "zz"
    // is 26 * 26 + 26 = 702. "zzzzzz" is the highest value that six letters can hold.
    static const Row rows[] = {
        {"a", 1}, {"z", 26}, {"aa", 27}, {"az", 52}, {"ba", 53}, {"zz", 702}, {"aaa", 703},
        {"zzzzzz", 321272406},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Counter::LettersToNumber(row.letters), row.value) << row.letters;
        EXPECT_EQ(Counter::NumberToLetters(row.value), row.letters) << row.value;
    }
    // There is no digit for zero, so values below 1 have no letters and give an empty text.
    EXPECT_EQ(Counter::NumberToLetters(0), "");
    EXPECT_EQ(Counter::NumberToLetters(-5), "");
    // A start is limited to six letters, but counting on may reach seven, up to the largest 32-bit
    // value.
    EXPECT_EQ(Counter::NumberToLetters(321272407), "aaaaaaa");
    EXPECT_EQ(Counter::NumberToLetters(2147483647), "fxshrxw");
}

TEST(Counter, ConstructorsRefuseBadFormats)
{
    // Numbers refuse only a step of 0, while letters also refuse a negative one. A letter start
    // needs one to six ASCII letters, so an empty text, a digit and a byte above 0x7F all throw.
    EXPECT_THROW(Counter(5, 0), Counter::BadFormat);
    EXPECT_THROW(Counter("", 1), Counter::BadFormat);
    EXPECT_THROW(Counter("a1", 1), Counter::BadFormat);
    EXPECT_THROW(Counter("a", 0), Counter::BadFormat);
    EXPECT_THROW(Counter("a", -1), Counter::BadFormat);
    EXPECT_THROW(Counter("abcdefg", 1), Counter::BadFormat);
    EXPECT_THROW(Counter("a\xe9", 1), Counter::BadFormat);

    Counter letters("aBc", 3);
    EXPECT_FALSE(letters.IsNumeric());
    // The start value ignores case, which is kept apart in the mask.
    EXPECT_EQ(letters.Start(), Counter::LettersToNumber("abc"));
    EXPECT_EQ(letters.MaskLength(), 3u);
    EXPECT_TRUE(letters.IsUpperAt(1));
    EXPECT_FALSE(letters.IsUpperAt(0));
    EXPECT_EQ(letters.LetterText(), "aBc");
    letters.Advance();
    // One step of 3 turns c into f and leaves the upper-case B in its place.
    EXPECT_EQ(letters.LetterText(), "aBf");
    letters.Reset();
    EXPECT_EQ(letters.LetterText(), "aBc");

    Counter number(-4, -3);
    EXPECT_TRUE(number.IsNumeric());
    EXPECT_EQ(number.MaskLength(), 0u);
    number.Advance();
    EXPECT_EQ(number.Current(), -7);
}

// The number text is carried along with the value rather than written
// afresh each time: across carries, zero, the 32-bit wrap, resets and placing.
TEST(Counter, NumberTextFollowsTheValueThroughEveryMove)
{
    struct Row {
        std::int32_t start;
        std::int32_t step;
    };
    // The starts are chosen for what 20000 steps run through: -1005 crosses zero, 99990 gains a
    // digit after ten steps, 2147483600 wraps on step 48, and 5 with step -1 goes below zero. The
    // lowest value is written as a subtraction because 2147483648 does not fit an int.
    const Row rows[] = {{0, 1}, {-1005, 1}, {99990, 1}, {2147483600, 1}, {-2147483647 - 1, 1}, {7, 3}, {5, -1}};
    for (const Row& row : rows) {
        Counter counter(row.start, row.step);
        for (int i = 0; i < 20000; ++i) {
            // An assertion that stops the test, so one early mismatch does not repeat for
            // thousands of steps.
            ASSERT_EQ(counter.NumberText(), std::to_string(counter.Current())) << "start " << row.start << ", step " << i;
            counter.Advance();
        }
        counter.Reset();
        EXPECT_EQ(counter.NumberText(), std::to_string(row.start));
        // A jump rather than single steps; the text must match the value it lands on.
        counter.PlaceAt(123457);
        EXPECT_EQ(counter.NumberText(), std::to_string(counter.Current()));
    }
}

TEST(Counter, ResetCountersRestartsEveryCounter)
{
    Command command;
    ASSERT_TRUE(command.Parse("[C][C9-3:2]-[Cc+2]"));
    std::string output;
    command.Transform("", output);
    command.Transform("", output);
    // Second row: the first counter is at 2, the next at 9 - 3 = 6, padded to "06", and the
    // letters at c + 2 = e.
    EXPECT_EQ(output, "206-e");
    command.ResetCounters();
    command.Transform("", output);
    EXPECT_EQ(output, "109-c");
}

TEST(Counter, PlacingAtARowMatchesTransformingTheRowsBefore)
{
    static const char* const commands[] = {
        "[C]", "[C10-3:4]", "[CzZ+5]", "[C2147483600+7]", "[C-5+1000000007][Cab+9]", "[T][C:2]x",
    };
    const std::vector<std::string> lines = {"a", "", "bc", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    for (const char* text : commands) {
        const std::vector<std::string> sequential = TransformLines(text, lines);
        Command command;
        ASSERT_TRUE(command.Parse(text));
        std::string output;
        // Rows are taken from last to first, so a correct text cannot come from merely advancing
        // past the row before. The test comes before the decrement, which lets the unsigned index
        // reach 0 and stop.
        for (std::size_t row = lines.size(); row-- > 0;) {
            command.PlaceCountersAtRow(row);
            command.Transform(lines[row], output);
            EXPECT_EQ(output, sequential[row]) << "command " << text << " row " << row;
        }
    }
}

TEST(Counter, PlacingAtAHugeRowWrapsLikeAdvancing)
{
    Command command;
    ASSERT_TRUE(command.Parse("[C7+3]"));
    std::string output;
    // 2^32 rows of step 3 add a multiple of 2^32, which vanishes in 32 bits. What remains is row
    // 2: 7 + 2 * 3 = 13. The shift needs a 64-bit size_t.
    command.PlaceCountersAtRow((std::size_t{1} << 32) + 2);
    command.Transform("", output);
    EXPECT_EQ(output, "13");
}

} // namespace
