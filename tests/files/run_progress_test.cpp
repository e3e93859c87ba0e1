/*
 * Checks the progress line of a run: how durations and figures become text, and how the figures
 * are counted from real files. Finished files count in full and files in progress by what is
 * written of their new content, against a total that keeps the sizes from before the run.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/run_progress.h"
#include "files/scratch_folder.h"

namespace {

TEST(RunProgress, Durations)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"}, {59.4, "0:59"}, {61, "1:01"}, {3599, "59:59"}, {3600, "1:00:00"}, {36061, "10:01:01"}, {-3, "0:00"}};
    for (const auto& test : cases)
        EXPECT_EQ(DurationText(test.seconds), test.text) << test.seconds;
}

TEST(RunProgress, Texts)
{
    RunProgress::Figures figures;
    // The time left and the current file keep their defaults at first, and the text then leaves
    // both out. A MB is 1000000 bytes here.
    figures.filesDone = 3;
    figures.filesTotal = 20;
    figures.bytesDone = 150000000;
    figures.bytesTotal = 1400000000;
    figures.elapsed = 12;
    EXPECT_EQ(ProgressText(figures), "3 of 20 files, 150 of 1400 MB, 0:12 elapsed");
    figures.remaining = 90;
    figures.current = "/d/copy-04.txt";
    EXPECT_EQ(ProgressText(figures), "3 of 20 files, 150 of 1400 MB, 0:12 elapsed, 1:30 left: /d/copy-04.txt");
}

TEST(RunProgress, CountsFinishedFilesAndTheNewFilesInProgress)
{
    ScratchFolder folder;
    const std::vector<std::string> paths = {folder / "a", folder / "b", folder / "c"};
    WriteBytes(paths[0], std::string(1000, 'a'));
    WriteBytes(paths[1], std::string(2000, 'b'));
    WriteBytes(paths[2], std::string(4000, 'c'));
    RunProgress progress(paths);
    progress.Finished(0);
    // b is moved aside and its new file written so far; c is not moved aside yet.
    ASSERT_EQ(std::rename(paths[1].c_str(), (paths[1] + ".bak").c_str()), 0);
    // b counts with the 500 bytes of its new file. c has no backup yet, so its 4000 bytes are
    // still old content and count as none: 1000 + 500 = 1500.
    WriteBytes(paths[1], std::string(500, 'B'));
    const RunProgress::Figures figures = progress.Now({1, 2});
    EXPECT_EQ(figures.filesDone, 1u);
    EXPECT_EQ(figures.filesTotal, 3u);
    EXPECT_EQ(figures.bytesTotal, 7000u);
    EXPECT_EQ(figures.bytesDone, 1000u + 500u);
    EXPECT_EQ(figures.current, paths[1]);
}

}  // namespace
