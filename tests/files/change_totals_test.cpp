/*
 * Pins the exact wording of the summary texts (digit grouping, singular and plural forms, which
 * counts earn a mention) by calling the functions with plain numbers or a hand-filled WalkCounts,
 * without walking a folder.
 */
#include <gtest/gtest.h>

#include "files/change_totals.h"
#include "files/folder_walk.h"

namespace {

TEST(ChangeTotals, GroupsDigitsAndCountsInTheRightNumber)
{
    EXPECT_EQ(GroupedNumber(0), "0");
    EXPECT_EQ(GroupedNumber(999), "999");
    EXPECT_EQ(GroupedNumber(1204), "1,204");
    EXPECT_EQ(GroupedNumber(35769560), "35,769,560");
    EXPECT_EQ(ChangeTotalText(412, 37, 1204), "412 lines change in 37 of 1,204 files");
    EXPECT_EQ(ChangeTotalText(1, 1, 1), "1 line changes in 1 of 1 file");
    EXPECT_EQ(ChangeTotalText(0, 0, 3), "0 lines change in 0 of 3 files");
}

TEST(FolderWalk, LeftOutTextNamesBinaryFilesAndRepeats)
{
    WalkCounts counts;
    counts.ignored = counts.hidden = 5;  // chosen by the rules: not worth a line
    EXPECT_EQ(LeftOutText(counts), "");
    counts.binary = 1;
    EXPECT_EQ(LeftOutText(counts), "Left out 1 binary file.");
    counts.repeats = 3;
    EXPECT_EQ(LeftOutText(counts), "Left out 1 binary file and 3 files reached twice.");
    // With only repeats left, the joining "and" has to go as well, and 1 takes the singular "file"
    // where 3 took "files".
    counts.binary = 0;
    counts.repeats = 1;
    EXPECT_EQ(LeftOutText(counts), "Left out 1 file reached twice.");
}

}  // namespace
