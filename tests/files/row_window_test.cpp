/*
 * Checks a window of limited size that slides over the lines of a longer file, turning a line
 * number into a row of the window and back. A line outside the window centres it there, held
 * within the two ends of the file, while a line already shown leaves it where it is.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "files/row_window.h"

namespace {

TEST(RowWindow, EveryLineHasItsRowBelowTheLimit)
{
    RowWindow window(100);
    window.SetLineCount(60);
    EXPECT_FALSE(window.Limited());
    EXPECT_EQ(window.Rows(), 60u);
    EXPECT_EQ(window.Show(59), 59u);
    window.ToEnd();
    EXPECT_EQ(window.First(), 0u);
}

TEST(RowWindow, MovesAlongALongerFile)
{
    const std::uint64_t kLines = 150000000;
    RowWindow window(50000000);
    window.SetLineCount(kLines);
    EXPECT_TRUE(window.Limited());
    EXPECT_EQ(window.Rows(), 50000000u);

    const struct {
        std::uint64_t line;
        std::uint64_t first;  // of the window afterwards
        std::uint64_t row;
    } steps[] = {
        {10, 0, 10},                              // already shown
        {49999999, 0, 49999999},                  // the window's last row
        {50000000, 25000000, 25000000},           // just past it: centred
        {kLines - 1, 100000000, 49999999},        // the file's last line: the window's end is the file's
        {kLines + 5, 100000000, 49999999},        // beyond: the last line
        {3, 0, 3},
    };
    // One window serves the whole table, so a step starts where the one before it ended. Centring
    // on the last line would give 149999999 - 25000000 = 124999999, but a full window may start no
    // later than 150000000 - 50000000 = 100000000.
    for (const auto& step : steps) {
        EXPECT_EQ(window.Show(step.line), step.row) << step.line;
        EXPECT_EQ(window.First(), step.first) << step.line;
    }
    window.CentreOn(70000000);
    EXPECT_EQ(window.First(), 45000000u);
    window.CentreOn(kLines - 10);
    EXPECT_EQ(window.First(), 100000000u);
    window.ToEnd();
    EXPECT_EQ(window.LineOfRow(window.Rows() - 1), kLines - 1);
    window.ToStart();
    EXPECT_EQ(window.First(), 0u);
}

TEST(RowWindow, ShrinkingLineCountPullsTheWindowBack)
{
    RowWindow window(10);
    window.SetLineCount(100);
    window.ToEnd();
    EXPECT_EQ(window.First(), 90u);
    // The old start, 90, lies past the end of 40 lines; the last full window of 10 starts at 30.
    window.SetLineCount(40);
    EXPECT_EQ(window.First(), 30u);
    window.SetLineCount(0);
    EXPECT_EQ(window.First(), 0u);
    EXPECT_EQ(window.Rows(), 0u);
}

}  // namespace
