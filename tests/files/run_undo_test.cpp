/*
 * Rewrites three real files, edits one of them afterwards and undoes the run. Results are handed
 * on until the run is over, and the list of rewritten files it then gives is what the undo works
 * from. A file still as the run left it gets its backup back, while one changed since keeps both
 * its content and its backup.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/parallel_rewrite.h"
#include "files/recording_reporter.h"
#include "files/run_undo.h"
#include "files/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

TEST(RunUndo, PutsBackWhatTheRunWroteAndLeavesWhatChangedSince)
{
    ScratchFolder folder;
    const std::vector<std::string> paths = {folder / "a", folder / "b", folder / "c"};
    for (const std::string& path : paths)
        WriteBytes(path, "old " + path + "\n");
    ParallelRewrite run(paths, {"new [T]", true, true, 2, {}, {}});
    RecordingReporter reporter;
    while (!run.Over())
        run.HandOn(reporter, 20ms);
    ASSERT_EQ(run.RewrittenFiles().size(), 3u);
    EXPECT_TRUE(AnyBackupLeft(run.RewrittenFiles()));

    // Putting the old content back over b would now lose this edit.
    WriteBytes(paths[1], "edited by hand\n");
    const UndoOutcome outcome = UndoRun(run.RewrittenFiles(), reporter);
    EXPECT_EQ(outcome.restored, 2u);
    EXPECT_EQ(outcome.leftAlone, 1u);
    // The extra parentheses keep the macro from taking the comma inside the braces as the end of
    // an argument.
    EXPECT_EQ(outcome.consumedBackups, (std::vector<std::string>{paths[0] + ".bak", paths[2] + ".bak"}));
    EXPECT_EQ(ReadBytes(paths[0]), "old " + paths[0] + "\n");
    EXPECT_EQ(ReadBytes(paths[1]), "edited by hand\n");
    EXPECT_EQ(ReadBytes(paths[1] + ".bak"), "old " + paths[1] + "\n");
    EXPECT_EQ(ReadBytes(paths[2]), "old " + paths[2] + "\n");
    EXPECT_FALSE(Exists(paths[0] + ".bak"));
    EXPECT_EQ(reporter.texts, std::vector<std::string>{
                                  "The file " + paths[1] + " has changed since it was processed, so it was left as it is."});
    EXPECT_EQ(UndoSummary(outcome), "2 files were put back as they were before processing.\n1 files were left as they are.");
    // Only b.bak is left by now, and one backup is enough.
    EXPECT_TRUE(AnyBackupLeft(run.RewrittenFiles()));
}

}  // namespace
