// Every way a rewrite can fail must lose nothing: afterwards the file's name
// holds its complete old or complete new bytes, the warning says why, and the
// run goes on with the next file. Faults that no real condition can cause
// for the root user go through a faulty file system.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/faulty_file_system.h"
#include "files/in_place_rewrite.h"
#include "files/path_text.h"
#include "files/recording_reporter.h"
#include "files/regular_file.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

using namespace std::string_literals;
using Call = FaultyFileSystem::Call;
using Step = FaultyFileSystem::Step;
using Hook = std::function<int(const Step&)>;

const std::string kOldBytes = "old\r\nbytes\0!"s;
const std::string kNewBytes = "<OLD>\r\n<BYTES\0!>"s;

std::function<bool(const Step&)> Is(Call call, const std::string& name = "")
{
    return [call, name](const Step& step) { return step.call == call && (name.empty() || step.name == name); };
}

bool Creating(const Step& step)
{
    return step.call == Call::Open && (step.flags & O_CREAT) != 0;
}

bool OpeningToWrite(const Step& step)
{
    return step.call == Call::Open && (step.flags & O_ACCMODE) == O_WRONLY && (step.flags & O_CREAT) == 0;
}

bool OpeningToRead(const Step& step)
{
    return step.call == Call::Open && step.name == "f.txt" && (step.flags & O_ACCMODE) == O_RDONLY;
}

Hook Both(Hook first, Hook second)
{
    return [first, second](const Step& step) mutable {
        const int error = first(step);
        return error != 0 ? error : second(step);
    };
}

// Where the file's bytes are afterwards.
enum class Outcome {
    OldInPlace,       // refused or put back: the old bytes under the name, no backup made
    NewAndBackup,     // rewritten, and the backup (old bytes) could not be deleted
    NewInPlace,       // rewritten, backup deleted
    OldInBackupOnly,  // putting back failed too: the warning says where they are
    Gone,             // the file had vanished before the run
};

struct FaultCase {
    const char* name;
    Hook hook;
    std::function<void(const std::string& path)> prepare;
    Outcome outcome;
    std::function<std::vector<std::string>(const std::string& path, const std::string& backup)> reports;
    std::string fileName = "f.txt";
};

std::vector<std::string> Reports(FileErrorKind kind, const std::string& name, const std::string& reason = {})
{
    return {FileErrorText(kind, name, reason)};
}

std::string Reason(int error)
{
    return std::strerror(error);
}

std::vector<FaultCase> FaultCases()
{
    using K = FileErrorKind;
    return {
        {"backup name taken", {}, [](const std::string& p) { WriteBytes(p + ".bak", "taken"); }, Outcome::OldInPlace,
         [](auto&, auto& b) { return Reports(K::BackupExists, b); }},
        {"file vanished", {}, [](const std::string& p) { unlink(p.c_str()); }, Outcome::Gone,
         [](auto& p, auto&) { return Reports(K::SourceMissing, p); }},
        {"backup appears just before the move",
         [](const Step& step) {
             if (step.call == Call::Rename && !Exists("f.txt.bak"))
                 WriteBytes("f.txt.bak", "taken");
             return 0;
         },
         {}, Outcome::OldInPlace, [](auto&, auto& b) { return Reports(K::BackupExists, b); }},
        {"unreadable", FailOnce(OpeningToRead, EACCES), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::OpenFailed, p, Reason(EACCES)); }},
        {"read-only", FailOnce(OpeningToWrite, EACCES), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::OpenFailed, p, kReadOnly); }},
        {"new file refused", FailOnce(Creating, EACCES), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::CreateFailed, p, Reason(EACCES)); }},
        {"no inode left", FailOnce(Creating, ENOSPC), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::CreateFailed, p, Reason(ENOSPC)); }},
        {"permission bits refused", FailOnce(Is(Call::ChangeMode), EPERM), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::WriteFailed, p, Reason(EPERM)); }},
        {"backup read fails midway", FailOnce(Is(Call::Read), EIO, 2), {}, Outcome::OldInPlace,
         [](auto&, auto& b) { return Reports(K::OpenFailed, b, Reason(EIO)); }},
        {"disk full part-way", FailOnce(Is(Call::Write), ENOSPC), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::WriteFailed, p, Reason(ENOSPC)); }},
        {"flush to disk fails", FailOnce(Is(Call::Sync), EIO), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::WriteFailed, p, Reason(EIO)); }},
        {"backup cannot be deleted", FailOnce(Is(Call::Unlink, "f.txt.bak"), EACCES), {}, Outcome::NewAndBackup,
         [](auto&, auto& b) { return Reports(K::DeleteFailed, b, Reason(EACCES)); }},
        {"putting back fails too",
         Both(FailOnce(Is(Call::Write), ENOSPC), FailOnce(Is(Call::Rename, "f.txt.bak"), EIO)), {},
         Outcome::OldInBackupOnly,
         [](auto& p, auto& b) {
             return std::vector<std::string>{FileErrorText(K::WriteFailed, p, Reason(ENOSPC)),
                                             "The old content of " + p + " is kept in " + b + "."};
         }},
        {"no atomic no-replace rename", FailOnce(Is(Call::Rename), EINVAL), {}, Outcome::NewInPlace,
         [](auto&, auto&) { return std::vector<std::string>{}; }},
        {"neither that rename nor hard links",
         Both(FailOnce(Is(Call::Rename), EINVAL), FailOnce(Is(Call::Link), EPERM)), {}, Outcome::OldInPlace,
         [](auto& p, auto& b) { return std::vector<std::string>{RenameErrorText(p, b, Reason(EPERM))}; }},
        {"backup name too long", {}, {}, Outcome::OldInPlace,
         [](auto& p, auto& b) { return std::vector<std::string>{RenameErrorText(p, b, Reason(ENAMETOOLONG))}; },
         std::string(252, 'n')},
    };
}

class InPlaceFaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(command.Parse("<[U][T]>"));
        startDirectory = CurrentDirectory();
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);  // hooks work with relative names
    }
    void TearDown() override { ASSERT_EQ(chdir(startDirectory.c_str()), 0); }

    ScratchFolder folder;
    Command command;
    std::string startDirectory;
};

TEST_F(InPlaceFaultsTest, EveryFaultLeavesCompleteBytesUnderTheNameAndTheRunGoesOn)
{
    for (const FaultCase& row : FaultCases()) {
        SCOPED_TRACE(row.name);
        const std::string path = folder / row.fileName;
        const std::string backup = path + ".bak";
        const std::string next = folder / "next.txt";
        WriteBytes(path, kOldBytes);
        WriteBytes(next, "n");
        if (row.prepare)
            row.prepare(path);

        FaultyFileSystem system;
        system.before = row.hook;
        RecordingReporter reporter;
        std::vector<std::string> kept;
        const std::vector<std::string> failed =
            TransformFiles({path, next}, command, false, reporter, kept, system);

        const bool rewritten = row.outcome == Outcome::NewInPlace || row.outcome == Outcome::NewAndBackup;
        EXPECT_EQ(failed, rewritten ? std::vector<std::string>{} : std::vector<std::string>{path});
        EXPECT_EQ(reporter.texts, row.reports(path, backup));
        EXPECT_EQ(ReadBytes(next), "<N>");
        EXPECT_TRUE(kept.empty());
        switch (row.outcome) {
        case Outcome::OldInPlace:
            EXPECT_EQ(ReadBytes(path), kOldBytes);
            if (Exists(backup)) {  // only one taken by somebody else
                EXPECT_EQ(ReadBytes(backup), "taken");
            }
            break;
        case Outcome::NewAndBackup:
            EXPECT_EQ(ReadBytes(path), kNewBytes);
            EXPECT_EQ(ReadBytes(backup), kOldBytes);
            break;
        case Outcome::NewInPlace:
            EXPECT_EQ(ReadBytes(path), kNewBytes);
            EXPECT_FALSE(Exists(backup));
            break;
        case Outcome::OldInBackupOnly:
            EXPECT_FALSE(Exists(path));
            EXPECT_EQ(ReadBytes(backup), kOldBytes);
            break;
        case Outcome::Gone:
            EXPECT_FALSE(Exists(path));
            EXPECT_FALSE(Exists(backup));
            break;
        }
        for (const std::string& name : {path, backup, next})
            unlink(name.c_str());
    }
}

// A file-size limit makes the write stop part-way, as a full disk would; it
// binds root too. The rewrite runs in a child so that the limit stays there.
TEST_F(InPlaceFaultsTest, AWriteCutShortPutsTheOldBytesBack)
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
        const bool reported = reporter.texts == Reports(FileErrorKind::WriteFailed, path, Reason(EFBIG));
        _exit(!done && reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the rewrite did not fail with a write error";
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_FALSE(Exists(path + ".bak"));
}

// Nothing but a regular file is opened for more than a look: no FIFO blocks
// the run, no device is read, and nothing gets a backup.
TEST_F(InPlaceFaultsTest, WhatIsNoRegularFileIsRefusedUntouched)
{
    ASSERT_EQ(mkdir("dir", 0700), 0);
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    ASSERT_EQ(symlink("fifo", "to-fifo"), 0);
    WriteBytes("f.txt", "x");
    const struct {
        std::string path;
        std::string report;
    } rows[] = {
        {folder / "dir", FileErrorText(FileErrorKind::OpenFailed, folder / "dir", kNotARegularFile)},
        {folder / "fifo", FileErrorText(FileErrorKind::OpenFailed, folder / "fifo", kNotARegularFile)},
        {folder / "to-fifo", FileErrorText(FileErrorKind::OpenFailed, folder / "to-fifo", kNotARegularFile)},
        {"/dev/zero", FileErrorText(FileErrorKind::OpenFailed, "/dev/zero", kNotARegularFile)},
        {folder / "dangling", FileErrorText(FileErrorKind::SourceMissing, folder / "dangling")},
        {folder / "f.txt/", FileErrorText(FileErrorKind::OpenFailed, folder / "f.txt/", Reason(ENOTDIR))},
        {folder / "dir/", FileErrorText(FileErrorKind::OpenFailed, folder / "dir/", kNotARegularFile)},
    };
    for (const auto& row : rows) {
        RecordingReporter reporter;
        std::vector<std::string> kept;
        EXPECT_FALSE(TransformFile(row.path, command, false, reporter, kept)) << row.path;
        EXPECT_EQ(reporter.texts, std::vector<std::string>{row.report});
    }
    EXPECT_EQ(ReadBytes("f.txt"), "x");
    for (const char* name : {"dir.bak", "fifo.bak", "to-fifo.bak", "dangling.bak", "f.txt.bak"})
        EXPECT_FALSE(Exists(name)) << name;
}

}  // namespace
