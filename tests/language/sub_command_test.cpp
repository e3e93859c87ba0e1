/*
 * Checks SubCommand objects built by hand, without the parser. Each object is given its kind at
 * construction and is then filled by the setter for that kind; reading the fields of another kind
 * throws. The tests also cover ownership of a nested sub-command and the text a counter gives as
 * it is set, advanced, reset and placed.
 */
#include "language/counter.h"
#include "language/sub_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Runs `operation` and returns the kind carried by the BadCommand it throws, or -1.
long KindThrownBy(const std::function<void()>& operation)
{
    // Only BadCommand is turned into a result. Any other exception leaves the helper and fails the
    // test.
    try {
        operation();
    } catch (const SubCommand::BadCommand& e) {
        return static_cast<long>(e.ActualKind());
    }
    return -1;
}

// Asking a sub-command for another kind's fields is a programming error that
// names what the sub-command really is.
TEST(SubCommand, WrongKindThrowsBadCommandNamingTheActualKind)
{
    SubCommand literal(SubCommand::Literal);
    // The exception carries the kind of the object, not the kind that was asked for.
    EXPECT_EQ(KindThrownBy([&] { literal.GetRange(); }), SubCommand::Literal);
    EXPECT_EQ(KindThrownBy([&] { literal.GetText(); }), -1);
    SubCommand range(SubCommand::Range);
    EXPECT_EQ(KindThrownBy([&] { range.CounterText(); }), SubCommand::Range);
}

TEST(SubCommand, OwnsItsInnerSubCommand)
{
    SubCommand range(SubCommand::Range);
    auto inner = std::make_unique<SubCommand>(SubCommand::Search);
    // The address is taken before the move, since the unique_ptr is null afterwards. Finding the
    // same address inside the range shows that the object was handed over, not copied.
    SubCommand* innerAddress = inner.get();
    range.SetRange(false, true, false, 4, 2, std::move(inner));
    EXPECT_EQ(range.Inner(), innerAddress);
    EXPECT_FALSE(range.GetRange().firstFromStart);
    EXPECT_EQ(range.GetRange().first, 4u);

    SubCommand search(SubCommand::Search);
    search.SetSearch("ab", false, 3, false, std::make_unique<SubCommand>(SubCommand::Range));
    ASSERT_NE(search.Inner(), nullptr);
    EXPECT_EQ(search.Inner()->GetKind(), SubCommand::Range);
    EXPECT_EQ(search.GetSearch().pattern, "ab");
    EXPECT_FALSE(search.GetSearch().takeAfter);
}

TEST(SubCommand, SetCounterBuildsOrRefuses)
{
    struct Row {
        const char* start;
        std::int32_t step;
        std::uint32_t width;
        const char* text; // nullptr: refused
    };
    // Leading white space and a '+' are accepted, trailing white space is not. Width 3 turns -7
    // into "-07" because the sign counts, and letters ignore the width, so "aB" stays as it is at
    // width 9.
    static const Row rows[] = {
        {"1", 1, 0, "1"},     {" -7", 2, 3, "-07"}, {"+42", -1, 5, "00042"}, {"aB", 1, 9, "aB"},
        {"", 1, 0, nullptr},  {"5", 0, 0, nullptr}, {"a", 0, 0, nullptr},    {"a b", 1, 0, nullptr},
        {"5 ", 1, 0, nullptr}, {"-", 1, 0, nullptr}, {"abcdefg", 1, 0, nullptr},
    };
    for (const Row& row : rows) {
        SubCommand counter(SubCommand::CounterValue);
        // A valid counter is set first, so that a refused second call must remove it; on a fresh
        // object the null check below would prove nothing.
        ASSERT_TRUE(counter.SetCounter("9", 1, 0));
        const bool built = counter.SetCounter(row.start, row.step, row.width);
        EXPECT_EQ(built, row.text != nullptr) << "start text '" << row.start << "'";
        if (built) {
            EXPECT_EQ(counter.CounterText(), row.text) << "start text '" << row.start << "'";
        } else {
            EXPECT_EQ(counter.GetCounter(), nullptr) << "start text '" << row.start << "'";
        }
    }
}

TEST(SubCommand, CounterTextAdvancesAndResets)
{
    SubCommand counter(SubCommand::CounterValue);
    ASSERT_TRUE(counter.SetCounter("8", 3, 2));
    EXPECT_EQ(counter.CounterText(), "08");
    counter.AdvanceCounter();
    // 8 + 3 = 11 already fills the width of 2, so no zero is added.
    EXPECT_EQ(counter.CounterText(), "11");
    counter.ResetCounter();
    EXPECT_EQ(counter.CounterText(), "08");
    counter.PlaceCounterAt(4);
    // Rows count from 0, so row 4 is 8 + 4 * 3 = 20.
    EXPECT_EQ(counter.CounterText(), "20");
}

} // namespace
