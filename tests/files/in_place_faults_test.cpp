// Every way a rewrite can fail must lose nothing: afterwards the old bytes are
// in place or in the backup, and the run goes on with the next file. Faults
// that no real condition can cause for the root user go through the fault hook.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/command.h"
#include "files/file_fault_hook.h"
#include "files/in_place_rewrite.h"
#include "files/path_text.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"

namespace {

using namespace std::string_literals;

const std::string kOldBytes = "old\r\nbytes\0!"s;
const std::string kNewBytes = "<OLD>\r\n<BYTES\0!>"s;

// Fails the `occurrence`-th run of `step`, once.
FileFaultHook FailOnce(FileStep step, int occurrence = 1)
{
    return [step, occurrence, seen = 0](FileStep asked) mutable {
        return asked == step && ++seen == occurrence;
    };
}

FileFaultHook FailBoth(FileStep first, FileStep second)
{
    return [first, second, failed = 0](FileStep asked) mutable {
        return (asked == first || asked == second) && failed++ < 2;
    };
}

enum class OldBytes { InPlace, InBackup, Gone };

struct FaultCase {
    const char* name;
    FileFaultHook hook;
    std::function<void(const std::string& path)> prepare;
    bool rewritten;
    OldBytes oldBytes;
    std::function<std::vector<std::string>(const std::string& path, const std::string& backup)> reports;
    std::string fileName = "f.txt";
};

std::vector<std::string> Reports(FileErrorKind kind, const std::string& name)
{
    return {FileErrorText(kind, name)};
}

std::vector<FaultCase> FaultCases()
{
    using K = FileErrorKind;
    return {
        {"backup name taken", {}, [](const std::string& p) { WriteBytes(p + ".bak", "taken"); }, false,
         OldBytes::InPlace, [](auto&, auto& b) { return Reports(K::BackupExists, b); }},
        {"file vanished", {}, [](const std::string& p) { unlink(p.c_str()); }, false, OldBytes::Gone,
         [](auto& p, auto&) { return Reports(K::SourceMissing, p); }},
        {"backup appears just before the move",
         [](FileStep step) {
             if (step == FileStep::MoveAside && !Exists("racer.bak"))
                 WriteBytes("racer.bak", "taken");
             return false;
         },
         {}, false, OldBytes::InPlace, [](auto&, auto& b) { return Reports(K::BackupExists, b); }, "racer"},
        {"new file cannot be created", FailOnce(FileStep::CreateNew), {}, false, OldBytes::InBackup,
         [](auto& p, auto&) { return Reports(K::CreateFailed, p); }},
        {"backup cannot be opened", FailOnce(FileStep::OpenBackup), {}, false, OldBytes::InBackup,
         [](auto&, auto& b) { return Reports(K::OpenFailed, b); }},
        {"backup read fails midway", FailOnce(FileStep::ReadBackup, 2), {}, false, OldBytes::InBackup,
         [](auto&, auto& b) { return Reports(K::OpenFailed, b); }},
        {"write fails", FailOnce(FileStep::WriteNew), {}, false, OldBytes::InBackup,
         [](auto& p, auto&) { return Reports(K::WriteFailed, p); }},
        {"flush to disk fails", FailOnce(FileStep::SyncNew), {}, false, OldBytes::InBackup,
         [](auto& p, auto&) { return Reports(K::WriteFailed, p); }},
        {"backup cannot be deleted", FailOnce(FileStep::DeleteBackup), {}, true, OldBytes::InBackup,
         [](auto&, auto& b) { return Reports(K::DeleteFailed, b); }},
        {"no atomic no-replace rename", FailOnce(FileStep::RenameNoReplace), {}, true, OldBytes::Gone,
         [](auto&, auto&) { return std::vector<std::string>{}; }},
        {"neither that rename nor hard links", FailBoth(FileStep::RenameNoReplace, FileStep::LinkFallback), {},
         false, OldBytes::InPlace,
         [](auto& p, auto& b) { return std::vector<std::string>{RenameErrorText(p, b)}; }},
        {"backup name too long", {}, {}, false, OldBytes::InPlace,
         [](auto& p, auto& b) { return std::vector<std::string>{RenameErrorText(p, b)}; },
         std::string(252, 'n')},
    };
}

class InPlaceFaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(command.Parse("<[U][T]>"));
        startDirectory = CurrentDirectory();
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);  // the racer works with relative names
    }
    void TearDown() override
    {
        SetFileFaultHook({});
        ASSERT_EQ(chdir(startDirectory.c_str()), 0);
    }

    ScratchFolder folder;
    Command command;
    std::string startDirectory;
};

TEST_F(InPlaceFaultsTest, EveryFaultKeepsTheOldBytesAndTheRunGoesOn)
{
    for (const FaultCase& row : FaultCases()) {
        const std::string path = row.fileName == "racer" ? "racer" : folder / row.fileName;
        const std::string backup = path + ".bak";
        const std::string next = folder / "next.txt";
        WriteBytes(path, kOldBytes);
        WriteBytes(next, "n");
        if (row.prepare)
            row.prepare(path);
        const std::string backupBefore = Exists(backup) ? ReadBytes(backup) : "";

        RecordingReporter reporter;
        std::vector<std::string> kept;
        SetFileFaultHook(row.hook);
        const std::vector<std::string> failed = TransformFiles({path, next}, command, false, reporter, kept);
        SetFileFaultHook({});

        SCOPED_TRACE(row.name);
        EXPECT_EQ(failed, row.rewritten ? std::vector<std::string>{} : std::vector<std::string>{path});
        EXPECT_EQ(reporter.texts, row.reports(path, backup));
        EXPECT_EQ(ReadBytes(next), "<N>");
        EXPECT_TRUE(kept.empty());
        switch (row.oldBytes) {
        case OldBytes::InPlace:
            EXPECT_EQ(ReadBytes(path), kOldBytes);
            if (!backupBefore.empty()) {
                EXPECT_EQ(ReadBytes(backup), backupBefore);
            }
            break;
        case OldBytes::InBackup:
            EXPECT_EQ(ReadBytes(backup), kOldBytes);
            break;
        case OldBytes::Gone:
            EXPECT_FALSE(Exists(backup));
            break;
        }
        if (row.rewritten) {
            EXPECT_EQ(ReadBytes(path), kNewBytes);
        }
        (void)!system(("rm -rf '" + folder.Path() + "'/* racer*").c_str());
    }
}

// A file-size limit makes the write stop part-way, as a full disk would; it
// binds root too. The rewrite runs in a child so that the limit stays there.
TEST_F(InPlaceFaultsTest, AWriteCutShortKeepsTheOldBytesInTheBackup)
{
    const std::string path = folder / "big.txt";
    const std::string old(300000, 'a');
    WriteBytes(path, old);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        RecordingReporter reporter;
        std::vector<std::string> kept;
        const bool done = TransformFile(path, command, false, reporter, kept);
        const bool reported = reporter.texts == Reports(FileErrorKind::WriteFailed, path);
        _exit(!done && reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the rewrite did not fail with a write error";
    EXPECT_EQ(ReadBytes(path + ".bak"), old);
    EXPECT_EQ(ReadBytes(path).size(), 100000u);
}

TEST_F(InPlaceFaultsTest, ADirectoryIsLeftAlone)
{
    const std::string path = folder / "dir";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    RecordingReporter reporter;
    std::vector<std::string> kept;
    EXPECT_FALSE(TransformFile(path, command, false, reporter, kept));
    EXPECT_EQ(reporter.texts, Reports(FileErrorKind::OpenFailed, path));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_FALSE(Exists(path + ".bak"));
}

TEST_F(InPlaceFaultsTest, ADanglingLinkIsAMissingFile)
{
    const std::string link = folder / "link";
    ASSERT_EQ(symlink("nowhere", link.c_str()), 0);
    RecordingReporter reporter;
    std::vector<std::string> kept;
    EXPECT_FALSE(TransformFile(link, command, false, reporter, kept));
    EXPECT_EQ(reporter.texts, Reports(FileErrorKind::SourceMissing, link));
    EXPECT_FALSE(Exists(link + ".bak"));
}

}  // namespace
