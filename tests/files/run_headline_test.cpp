/*
 * Compares the headline built from a run's counts with the exact text expected.
 */
#include <gtest/gtest.h>

#include "files/run_headline.h"

namespace {

TEST(RunHeadline, SaysWhatTheRunDidAndNothingElse)
{
    // The counts are, in order, rewritten, unchanged, failed, left untouched and left out. A zero
    // for unchanged is written only when nothing failed and the run was not stopped, a zero for
    // failed only when it was stopped, which a fourth count above 0 means.
    const struct {
        RunCounts counts;
        const char* headline;
    } rows[] = {
        {{3, 0, 0, 0}, "3 files rewritten, 0 unchanged."},
        {{1, 2, 0, 0}, "1 file rewritten, 2 unchanged."},
        {{0, 0, 0, 0}, "0 files rewritten, 0 unchanged."},
        {{2, 0, 5, 0}, "2 files rewritten, 5 failed."},
        {{0, 0, 1, 0}, "0 files rewritten, 1 failed."},
        {{2, 1, 5, 0}, "2 files rewritten, 1 unchanged, 5 failed."},
        {{5, 0, 1, 14}, "Processing was stopped: 5 files rewritten, 1 failed, 14 left untouched."},
        {{1, 0, 0, 3}, "Processing was stopped: 1 file rewritten, 0 failed, 3 left untouched."},
        {{1, 2, 0, 3}, "Processing was stopped: 1 file rewritten, 2 unchanged, 0 failed, 3 left untouched."},
        {{2, 0, 0, 0, 3}, "2 files rewritten, 0 unchanged, 3 left out."},
        {{0, 0, 1, 0, 1}, "0 files rewritten, 1 failed, 1 left out."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RunHeadline(row.counts), row.headline);
}

}  // namespace
