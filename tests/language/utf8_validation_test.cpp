/*
 * Compares FirstInvalidUtf8 with a plain table-driven scan that steps one sequence at a time. Both
 * give the offset where the first ill-formed sequence starts, or the text's size when there is
 * none. One test places short byte sequences at chosen offsets; the other breaks a long
 * multi-script text with one byte.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/utf8_text.h"

namespace {

// The well-formed byte sequences as Unicode's table lists them: the length
// of the one at `at`, or 0.
std::size_t WellFormedLength(const std::string& text, std::size_t at)
{
    // Both ranges are inclusive. Only the second byte has limits that vary with the lead: E0 80 is
    // refused as overlong, ED A0 as a surrogate.
    struct Row {
        unsigned char lead[2];
        unsigned char second[2];
        std::size_t length;
    };
    static const Row rows[] = {
        {{0x00, 0x7F}, {0, 0}, 1},       {{0xC2, 0xDF}, {0x80, 0xBF}, 2}, {{0xE0, 0xE0}, {0xA0, 0xBF}, 3},
        {{0xE1, 0xEC}, {0x80, 0xBF}, 3}, {{0xED, 0xED}, {0x80, 0x9F}, 3}, {{0xEE, 0xEF}, {0x80, 0xBF}, 3},
        {{0xF0, 0xF0}, {0x90, 0xBF}, 4}, {{0xF1, 0xF3}, {0x80, 0xBF}, 4}, {{0xF4, 0xF4}, {0x80, 0x8F}, 4},
    };
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (const Row& row : rows) {
        if (byte(at) < row.lead[0] || byte(at) > row.lead[1])
            continue;
        // Must come before the second-byte check, since the {0, 0} placeholder would reject "ab".
        if (row.length == 1)
            return 1;
        // The size test comes first so that a cut-off sequence is refused before its later bytes
        // are read. Lead ranges don't overlap, so no other row could match.
        if (at + row.length > text.size() || byte(at + 1) < row.second[0] || byte(at + 1) > row.second[1])
            return 0;
        for (std::size_t k = 2; k < row.length; ++k) {
            if ((byte(at + k) & 0xC0) != 0x80)
                return 0;
        }
        return row.length;
    }
    // Reached by leads 80 to C1 and F5 to FF.
    return 0;
}

std::size_t ReferenceFirstInvalid(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = WellFormedLength(text, at);
        if (length == 0)
            return at;
        // Advances by whole sequences, so a fault is reported at its lead: "a\xE1\x80" gives 1,
        // not 3.
        at += length;
    }
    return text.size();
}

// Every pair of bytes, and every three-byte start with each kind of third
// byte, at each place around the edges of the blocks that are checked at
// once, with and without text after it.
TEST(Utf8Validation, FindsTheFirstFaultWhereverItFallsAmongTheBlocks)
{
    std::vector<std::string> sequences;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b)
            sequences.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    for (int a = 0xE0; a < 0x100; ++a) {
        for (int b = 0x80; b < 0xC0; b += 0x10) {
            for (int c : {0x41, 0x80, 0xBF, 0xC3})
                sequences.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), '\x80'});
        }
    }
    const std::string text = "Grüße, 語 😀 ";
    for (const std::string& sequence : sequences) {
        for (std::size_t before : {0, 13, 14, 15, 16, 31}) {
            // With 16, the cut falls after three of the emoji's four bytes, so even a valid
            // sequence is followed by a fault.
            for (std::size_t after : {0, 1, 16}) {
                const std::string bytes = std::string(before, 'a') + sequence + text.substr(0, after);
                ASSERT_EQ(FirstInvalidUtf8(bytes), ReferenceFirstInvalid(bytes)) << before << " " << after;
            }
        }
    }
}

TEST(Utf8Validation, LongTextsOfEveryScriptAreValidUntilOneByteSpoilsThem)
{
    std::string text;
    while (text.size() < 5000)
        text += "élève Αθήνα Москва 東京 서울 😀 abc=1\n";
    EXPECT_EQ(FirstInvalidUtf8(text), text.size());
    // An insertion can split a character and move the fault before `at`: 15 lands inside ν, which
    // starts at 14.
    for (std::size_t at : {0ul, 15ul, 16ul, 1000ul, 4097ul}) {
        std::string spoiled = text;
        spoiled.insert(at, "\xC0");
        EXPECT_EQ(FirstInvalidUtf8(spoiled), ReferenceFirstInvalid(spoiled)) << at;
        EXPECT_LT(FirstInvalidUtf8(spoiled), spoiled.size());
    }
}

}  // namespace
