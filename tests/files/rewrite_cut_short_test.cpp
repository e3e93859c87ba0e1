#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/parallel_rewrite.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"
#include "files/throwing_file_system.h"

namespace {

using namespace std::chrono_literals;

// An exception out of one file's rewrite fails that file alone, with one
// worker or several: it is reported in its turn, the run goes on, and no
// exception reaches the caller.
TEST(ParallelRewrite, AnExceptionFailsItsFileAlone)
{
    for (unsigned workers : {1u, 3u}) {
        ScratchFolder folder;
        std::vector<std::string> paths;
        for (const char* name : {"a", "b", "c", "d"}) {
            paths.push_back(folder / name);
            WriteBytes(paths.back(), std::string(name) + "\n");
        }
        ThrowingFileSystem system("b");
        ParallelRewrite run(paths, {"<[T]>", true, true, workers, {}, {}}, system);
        RecordingReporter reporter;
        while (!run.Over())
            run.HandOn(reporter, 20ms);

        EXPECT_EQ(run.Failed(), std::vector<std::string>{paths[1]}) << workers;
        EXPECT_EQ(run.Rewritten(), 3u) << workers;
        EXPECT_EQ(reporter.texts,
                  std::vector<std::string>{"Error when writing to file " + paths[1] + ": Not enough memory."})
            << workers;
        EXPECT_EQ(ReadBytes(paths[1]), "b\n") << workers;
        EXPECT_FALSE(Exists(paths[1] + ".bak")) << workers;
        for (std::size_t index : {0, 2, 3}) {
            EXPECT_EQ(ReadBytes(paths[index]), "<" + std::string(1, static_cast<char>('a' + index)) + ">\n")
                << workers;
        }
    }
}

}  // namespace
