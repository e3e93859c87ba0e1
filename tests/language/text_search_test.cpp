/*
 * Checks TextSearch by comparing its Find with a plain reference that steps through matches with
 * std::string find and rfind. Both tests set a pattern once and then call Find repeatedly with
 * different occurrence numbers and directions, so anything one call left behind would show up as a
 * mismatch in a later one. The first crosses short texts and patterns, the second uses one large
 * input.
 */
#include "language/text_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Occurrence after occurrence as the rules put it, one step at a time.
std::size_t NaiveFind(const std::string& text, const std::string& pattern, std::uint32_t occurrence, bool forward)
{
    std::size_t match = forward ? text.find(pattern) : text.rfind(pattern);
    // Counting starts at 1, so occurrence 0 gives the same match as occurrence 1. Leaving at npos
    // keeps 4294967295 cheap and stops match + 1 from wrapping round to 0.
    for (std::uint32_t n = 1; n < occurrence && match != std::string::npos; ++n) {
        // Moving by one byte, not by the pattern's length, lets matches overlap: "aa" in "aaaa" is
        // found at 0, 1 and 2.
        if (forward)
            match = text.find(pattern, match + 1);
        else
            match = match == 0 ? std::string::npos : text.rfind(pattern, match - 1);
    }
    return match;
}

TEST(TextSearch, FindsEachOccurrenceFromEitherEnd)
{
    const std::vector<std::string> texts = {
        "", "a", "aaaa", "aaaaaaaaab", "abababab", "key=value=x", "abcabcabdabcabd",
        std::string("x\0y\0x\0y", 7), "baaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
    };
    const std::vector<std::string> patterns = {
        "a", "aa", "aaa", "ab", "aba", "abab", "=", "abcabd", "b", std::string("\0y", 2),
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "zz",
    };
    for (const std::string& text : texts) {
        for (const std::string& pattern : patterns) {
            TextSearch search;
            search.SetPattern(pattern);
            for (std::uint32_t occurrence : {0u, 1u, 2u, 3u, 5u, 40u, 4294967295u}) {
                for (bool forward : {true, false}) {
                    EXPECT_EQ(search.Find(text, occurrence, forward), NaiveFind(text, pattern, occurrence, forward))
                        << "pattern " << pattern << " in " << text << ", occurrence " << occurrence
                        << (forward ? "" : " from the end");
                }
            }
        }
    }
}

TEST(TextSearch, LongPatternInLongText)
{
    // The kind of text that makes a naive search quadratic: long runs of one
    // byte with a pattern that differs only at its end.
    const std::string pattern = std::string(5000, 'a') + "b";
    std::string text;
    // The runs have 6000 to 6019 letters, so the pattern fits once before each "b": occurrence 20
    // is the last match and 21 must give npos.
    for (int i = 0; i < 20; ++i)
        text += std::string(6000 + i, 'a') + "b";
    TextSearch search;
    search.SetPattern(pattern);
    for (std::uint32_t occurrence : {1u, 2u, 7u, 20u, 21u}) {
        for (bool forward : {true, false})
            EXPECT_EQ(search.Find(text, occurrence, forward), NaiveFind(text, pattern, occurrence, forward))
                << occurrence << (forward ? "" : " from the end");
    }
}

} // namespace
