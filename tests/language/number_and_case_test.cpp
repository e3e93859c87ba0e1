/*
 * Checks how the language reads 32-bit numbers and changes the case of text. Both work on plain
 * ASCII: bytes above 0x7F are neither digits nor letters and pass through a case change as they
 * are. Most tests call the functions directly with tables or generated bytes, and the last one
 * goes through whole commands under another process locale.
 */
#include "transform_helpers.h"

#include "language/evaluation.h"
#include "language/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

namespace {

TEST(NumberText, ReadsLikeTheStandardBase10Conversions)
{
    struct Row {
        const char* text;
        bool signedValid;
        std::int32_t signedValue;
        bool unsignedValid;
        std::uint32_t unsignedValue;
    };
    // White space is accepted before the number but not after it. A value out of range is clamped,
    // not refused: "2147483648" reads as 2147483647 when signed and as itself when unsigned. The
    // unsigned reader refuses every minus sign, even in "-0".
    static const Row rows[] = {
        {"0", true, 0, true, 0},
        {"007", true, 7, true, 7},
        {" \t\n\v\f\r12", true, 12, true, 12},
        {"+5", true, 5, true, 5},
        {"-5", true, -5, false, 0},
        {"-0", true, 0, false, 0},
        {"2147483647", true, 2147483647, true, 2147483647u},
        {"2147483648", true, 2147483647, true, 2147483648u},
        {"-2147483648", true, -2147483647 - 1, false, 0},
        {"-99999999999999999999", true, -2147483647 - 1, false, 0},
        {"4294967295", true, 2147483647, true, 4294967295u},
        {"99999999999999999999", true, 2147483647, true, 4294967295u},
        {"", false, 0, false, 0},
        {" ", false, 0, false, 0},
        {"+", false, 0, false, 0},
        {"- 5", false, 0, false, 0},
        {"5 ", false, 0, false, 0},
        {"5x", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
        {"1e3", false, 0, false, 0},
        {"++1", false, 0, false, 0},
        {"\xb9", false, 0, false, 0},
    };
    for (const Row& row : rows) {
        // The 77 is a marker: a refused text must leave the caller's variable as it was.
        std::int32_t s = 77;
        std::uint32_t u = 77;
        EXPECT_EQ(ReadSigned32(row.text, s), row.signedValid) << "text '" << row.text << "'";
        EXPECT_EQ(s, row.signedValid ? row.signedValue : 77) << "text '" << row.text << "'";
        EXPECT_EQ(ReadUnsigned32(row.text, u), row.unsignedValid) << "text '" << row.text << "'";
        EXPECT_EQ(u, row.unsignedValid ? row.unsignedValue : 77u) << "text '" << row.text << "'";
    }
    std::int32_t s = 0;
    // The explicit length keeps the zero byte in the string. The reader must see it as a character
    // after the number, not as the end of the text.
    EXPECT_FALSE(ReadSigned32(std::string("1\0", 2), s));
}

TEST(ConvertCase, EachModeOnEachText)
{
    struct Row {
        CaseMode mode;
        const char* text;
        const char* expected;
    };
    // The characters @ [ ` { stand just outside the letter ranges and must not change. Capitalized
    // raises the first byte and, from the third byte on, each letter that follows a non-letter, so
    // "o'neil" becomes "O'Neil". The second byte stays lower case even after a non-letter, which
    // is why " hello" is unchanged.
    static const Row rows[] = {
        {CaseMode::Normal, "aB c\xe9", "aB c\xe9"},
        {CaseMode::Upper, "aB c\xe9z@[`{", "AB C\xe9Z@[`{"},
        {CaseMode::Lower, "aB C\xc9Z@[`{", "ab c\xc9z@[`{"},
        {CaseMode::Capitalized, "hello WORLD", "Hello World"},
        {CaseMode::Capitalized, "o'neil", "O'Neil"},
        {CaseMode::Capitalized, "x1y", "X1Y"},
        {CaseMode::Capitalized, " hello", " hello"},
        {CaseMode::Capitalized, "a-b c", "A-B C"},
        {CaseMode::Capitalized, "\xe9t\xe9 \xe9t\xe9", "\xe9t\xe9 \xe9T\xe9"},
        {CaseMode::Capitalized, "", ""},
        {CaseMode::Capitalized, "Q", "Q"},
    };
    for (const Row& row : rows) {
        std::string text = row.text;
        // The conversion works in place and does not change the length.
        ConvertCase(text.data(), text.size(), row.mode);
        EXPECT_EQ(text, row.expected) << "text '" << row.text << "' mode " << static_cast<int>(row.mode);
    }
}

// Long texts are converted in blocks; every length and every byte value
// must come out as converting one byte at a time does.
TEST(ConvertCase, UpperAndLowerAtEveryLengthAndByte)
{
    std::string bytes;
    for (int round = 0; round < 2; ++round)
        for (int c = 0; c < 256; ++c)
            bytes.push_back(static_cast<char>((c * 37 + round) & 0xFF));
    for (std::size_t length = 0; length <= 70; ++length) {
        // Starting at every 23rd byte puts different values at each place of a text of the same
        // length.
        for (std::size_t from = 0; from + length <= bytes.size(); from += 23) {
            const std::string text = bytes.substr(from, length);
            std::string upper = text;
            std::string lower = text;
            ConvertCase(upper.data(), upper.size(), CaseMode::Upper);
            ConvertCase(lower.data(), lower.size(), CaseMode::Lower);
            std::string expectedUpper = text;
            std::string expectedLower = text;
            // The expected text is built one byte at a time, with upper and lower case 32 apart in
            // ASCII.
            for (char& c : expectedUpper)
                c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
            for (char& c : expectedLower)
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            ASSERT_EQ(upper, expectedUpper) << "length " << length << " from " << from;
            ASSERT_EQ(lower, expectedLower) << "length " << length << " from " << from;
        }
    }
}

// Letters and case never follow the process locale, even one that calls 0xE9 a letter.
TEST(ConvertCase, IgnoresTheProcessLocale)
{
    // A null argument only asks for the current locale. The name is copied because later calls to
    // setlocale may overwrite the returned string.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The first locale that is installed stays set. If none is, the checks below still run under
    // the previous one.
    for (const char* name : {"de_DE.ISO-8859-1", "fr_FR.ISO-8859-1", "en_US.ISO-8859-1", "de_DE", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, name))
            break;
    }
    EXPECT_EQ(TransformOne("[U][T]", "caf\xe9 \xe9t\xe9"), "CAF\xe9 \xe9T\xe9");
    EXPECT_EQ(TransformOne("[L][T]", "CAF\xc9"), "caf\xc9");
    EXPECT_EQ(TransformOne("[F][T]", "\xe9ta"), "\xe9ta");
    // The t follows a non-letter byte at the third place and is raised; in the line above it is
    // the second byte and stays.
    EXPECT_EQ(TransformOne("[F][T]", "a\xe9ta"), "A\xe9Ta");
    Command command;
    // Counter letters and range digits are ASCII only, so both bytes are refused under any locale.
    EXPECT_FALSE(command.Parse("[C\xe9]"));
    EXPECT_FALSE(command.Parse("[T\xb2]"));
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, previous.c_str());
}

} // namespace
