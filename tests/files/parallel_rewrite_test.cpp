/*
 * Runs ParallelRewrite over files in scratch folders and checks the files on disk, the counts and
 * the reports. Its workers start on the files as soon as the object is made, while HandOnAll calls
 * HandOn on the test's thread until the run is over, which is when the totals are read.
 * TransformFiles gives the result to match for a run without workers. Substitute file systems hold
 * calls back, record them or make them fail, so that a stop or a failed flush comes at a known
 * point.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/faulty_file_system.h"
#include "files/file_identity.h"
#include "files/held_file_system.h"
#include "files/in_place_rewrite.h"
#include "files/parallel_rewrite.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

using namespace std::chrono_literals;

// Turns the line x into "1 x". The number starts again in each file, as the test with files a and
// b shows.
const char* const kCommand = "[C] [T]";

// Files 0..count-1 in `folder`, of different sizes; every third has its
// backup name taken, so that it fails.
std::vector<std::string> MakeFiles(const ScratchFolder& folder, std::size_t count)
{
    // Line counts go round 50, 4050, 8050 and 12050, so that files started together finish at
    // different times. The count must be at least 6, because paths[2] and paths[5] get second
    // names below; neither of these has its backup name taken.
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < count; ++index) {
        paths.push_back(folder / std::to_string(index));
        std::string text;
        for (std::size_t line = 0; line < 50 + 4000 * (index % 4); ++line)
            text += "line " + std::to_string(line) + "\n";
        WriteBytes(paths.back(), text);
        if (index % 3 == 1)
            WriteBytes(paths.back() + ".bak", "taken");
    }
    // Two more names of files named already: the same name and a hard link.
    paths.push_back(paths[2]);
    if (link(paths[5].c_str(), (folder / "link").c_str()) != 0)
        throw std::runtime_error("cannot link");
    paths.push_back(folder / "link");
    return paths;
}

// Makes the reports of two scratch folders comparable. The folder must not be empty, since find
// would then match at the start for ever.
std::vector<std::string> WithoutFolder(std::vector<std::string> texts, const std::string& folder)
{
    for (std::string& text : texts) {
        for (std::size_t at; (at = text.find(folder)) != std::string::npos;)
            text.replace(at, folder.size(), "<dir>");
    }
    return texts;
}

void HandOnAll(ParallelRewrite& run, ProblemReporter& reporter)
{
    while (!run.Over())
        run.HandOn(reporter, 20ms);
}

TEST(ParallelRewrite, GivesWhatAOneAtATimeRunGives)
{
    ScratchFolder one, several;
    const std::vector<std::string> onePaths = MakeFiles(one, 12);
    const std::vector<std::string> severalPaths = MakeFiles(several, 12);

    Command command;
    ASSERT_TRUE(command.Parse(kCommand));
    RecordingReporter oneReporter;
    std::vector<std::string> oneKept;
    const std::vector<std::string> oneFailed = TransformFiles(onePaths, command, true, oneReporter, oneKept);

    ParallelRewrite run(severalPaths, {kCommand, true, true, 3, {}, {}});
    RecordingReporter severalReporter;
    HandOnAll(run, severalReporter);

    EXPECT_EQ(WithoutFolder(severalReporter.texts, several.Path()), WithoutFolder(oneReporter.texts, one.Path()));
    EXPECT_EQ(WithoutFolder(run.Failed(), several.Path()), WithoutFolder(oneFailed, one.Path()));
    EXPECT_EQ(WithoutFolder(run.KeptBackups(), several.Path()), WithoutFolder(oneKept, one.Path()));
    // Of the 12 files, 1, 4, 7 and 10 have their backup name taken and fail, which leaves 8; the
    // two extra names count as repeats, not as files rewritten.
    EXPECT_EQ(run.Rewritten(), 8u);
    EXPECT_EQ(run.Repeats(), 2u);
    EXPECT_EQ(run.RewrittenFiles().size(), 8u);
    for (std::size_t index = 0; index < onePaths.size(); ++index)
        EXPECT_EQ(ReadBytes(severalPaths[index]), ReadBytes(onePaths[index])) << index;
}

TEST(ParallelRewrite, StoppedMidRunEveryFileIsWholeOldOrWholeNew)
{
    ScratchFolder folder;
    std::vector<std::string> paths, olds;
    for (std::size_t index = 0; index < 8; ++index) {
        paths.push_back(folder / std::to_string(index));
        olds.push_back(std::string(3000000, 'a' + static_cast<char>(index)) + "\n");
        WriteBytes(paths.back(), olds.back());
    }
    // Each file waits before its new file is created until the run is stopped, so
    // that the stop comes while the first two are in progress.
    HeldFileSystem held;
    ParallelRewrite run(paths, {"<[T]>", true, true, 2, {}, {}}, held);
    RecordingReporter reporter;
    held.WaitForHeld(2);
    // Stop has to come before Release: workers let go earlier could finish their files and take
    // further ones, and the counts of 2 rewritten and 6 untouched would no longer be certain.
    run.Stop();
    held.Release();
    HandOnAll(run, reporter);

    std::size_t rewritten = 0, untouched = 0;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const std::string now = ReadBytes(paths[index]);
        // The backup tells which case applies: with one, the file must hold the complete new text
        // and the backup the old; without one, the old text must be in place.
        if (Exists(paths[index] + ".bak")) {
            EXPECT_EQ(now, "<" + olds[index].substr(0, olds[index].size() - 1) + ">\n") << index;
            EXPECT_EQ(ReadBytes(paths[index] + ".bak"), olds[index]) << index;
            ++rewritten;
        } else {
            EXPECT_EQ(now, olds[index]) << index;
            ++untouched;
        }
    }
    EXPECT_EQ(run.Rewritten(), rewritten);
    EXPECT_EQ(run.Untouched(), untouched);
    EXPECT_EQ(run.Rewritten(), 2u);
    EXPECT_EQ(run.Untouched(), 6u);
    EXPECT_TRUE(run.Failed().empty());
}

// Two workers could otherwise each take one name of the same file.
TEST(ParallelRewrite, AFileNamedTwiceIsRewrittenOnce)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "x\n");
    WriteBytes(folder / "b", "y\n");
    // The second path is spelt differently from the first, so comparing strings would not find the
    // repeat. Rewritten twice, the file a would hold "1 1 x".
    const std::vector<std::string> paths = {folder / "a", folder / "./a", folder / "b", folder / "a"};
    ParallelRewrite::Settings settings;
    settings.commandText = kCommand;
    settings.workers = 3;
    ParallelRewrite run(paths, settings);
    RecordingReporter reporter;
    HandOnAll(run, reporter);
    EXPECT_EQ(ReadBytes(folder / "a"), "1 x\n");
    EXPECT_EQ(ReadBytes(folder / "b"), "1 y\n");
    EXPECT_EQ(run.Rewritten(), 2u);
    EXPECT_TRUE(run.Failed().empty());
    EXPECT_EQ(reporter.texts, (std::vector<std::string>{RepeatedFileText(paths[1], paths[0]),
                                                        RepeatedFileText(paths[3], paths[0])}));
}

// Many files are flushed to disk together: per batch one flush of the file
// system, then the renames, then one more flush of the file system (not one
// per folder). A failed flush fails the files of its batch alone, each left
// whole.
TEST(ParallelRewrite, FlushesEachBatchOnceBeforeItsRenames)
{
    ScratchFolder folder;
    const std::size_t count = 128;
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < count; ++index) {
        paths.push_back(folder / ("f" + std::to_string(index)));
        // The last is empty, so unchanged: nothing to flush for it.
        WriteBytes(paths.back(), index + 1 < count ? "x" + std::to_string(index) + "\n" : "");
    }
    std::vector<char> calls;
    std::mutex mutex;
    FaultyFileSystem system;
    int flushes = 0;
    // Set before the run is made, since the workers start with it. A return of 0 lets the call go
    // on and an error number makes it fail. Calls come from a worker thread, so the lock guards
    // both the marks and the flush count.
    system.before = [&](const FaultyFileSystem::Step& step) {
        const char mark = step.call == FaultyFileSystem::Call::SyncFileSystem ? 'F'
                          : step.call == FaultyFileSystem::Call::RenameOver   ? 'r'
                          : step.call == FaultyFileSystem::Call::Sync         ? 'D'
                                                                               : 0;
        if (mark == 0)
            return 0;
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(mark);
        return mark == 'F' && ++flushes == 3 ? EIO : 0;  // the second batch's first flush fails
    };
    ParallelRewrite run(paths, {"<[T]>", true, false, 1, {}, {}}, system);
    RecordingReporter reporter;
    HandOnAll(run, reporter);

    // One worker: 128 files in batches of 16 (a worker gets about eight).
    const std::size_t batch = 16;
    // Flushes 1 and 2 belong to the first batch, so the third opens the second batch and fails,
    // leaving a lone F without renames. The last batch has 15 renames because its empty file is
    // unchanged. The string holds no D, so syncing a single file or folder would fail the
    // comparison.
    std::string expected;
    for (std::size_t first = 0; first < count; first += batch)
        expected += first == batch ? "F" : "F" + std::string(first + batch < count ? batch : batch - 1, 'r') + "F";
    EXPECT_EQ(std::string(calls.begin(), calls.end()), expected);
    // 128 files less the 16 of the failed batch and the one unchanged: 111.
    EXPECT_EQ(run.Rewritten(), count - batch - 1);
    EXPECT_EQ(run.Unchanged(), 1u);
    // Must hold before the loop below indexes Failed() by position in the batch.
    ASSERT_EQ(run.Failed().size(), batch);
    for (std::size_t index = 0; index + 1 < count; ++index) {
        const std::string old = "x" + std::to_string(index) + "\n";
        const bool failed = index >= batch && index < 2 * batch;
        EXPECT_EQ(ReadBytes(paths[index]), failed ? old : "<" + old.substr(0, old.size() - 1) + ">\n") << index;
        if (failed) {
            EXPECT_EQ(run.Failed()[index - batch], paths[index]);
        }
    }
    EXPECT_EQ(reporter.texts.size(), batch);
    EXPECT_EQ(reporter.texts.front(), FileErrorText(FileErrorKind::WriteFailed, paths[batch], "Input/output error"));
}

// The process's soft limit of open files, lowered while the object lives.
class FewDescriptors {
public:
    explicit FewDescriptors(rlim_t most)
    {
        getrlimit(RLIMIT_NOFILE, &before);
        struct rlimit lowered = before;
        // Lowers the soft limit alone; an unprivileged process could not raise a lowered hard
        // limit again in the destructor.
        lowered.rlim_cur = most;
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~FewDescriptors() { setrlimit(RLIMIT_NOFILE, &before); }

private:
    struct rlimit before {};
};

TEST(ParallelRewrite, BatchesFitTheDescriptorsTheProcessMayOpen)
{
    ScratchFolder folder;
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < 600; ++index) {
        paths.push_back(folder / ("f" + std::to_string(index)));
        WriteBytes(paths.back(), "x\n");
    }
    RecordingReporter reporter;
    {
        // Declared before the run, so the limit stays low until the run is destroyed, and it is
        // restored before the backups are read. With 600 files and 128 descriptors, the workers
        // cannot keep a descriptor open for each file until the end.
        FewDescriptors few(128);
        ParallelRewrite run(paths, {"<[T]>", true, true, 4, {}, {}}, RealFileSystem());
        HandOnAll(run, reporter);
        EXPECT_EQ(run.Rewritten(), paths.size());
    }
    EXPECT_EQ(reporter.texts, std::vector<std::string>{});
    for (const std::string& path : paths)
        EXPECT_EQ(ReadBytes(path + ".bak"), "x\n") << path;
}

}  // namespace
