// Every way a rewrite can fail must lose nothing: afterwards the file's name
// holds its complete old or complete new bytes, the warning says why, and the
// run goes on with the next file. Faults that no real condition can cause
// for the root user go through a faulty file system.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/faulty_file_system.h"
#include "files/file_descriptor.h"
#include "files/in_place_rewrite.h"
#include "files/path_text.h"
#include "files/recording_reporter.h"
#include "files/regular_file.h"
#include "files/replacement_file.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

using namespace std::string_literals;
using Call = FaultyFileSystem::Call;
using Step = FaultyFileSystem::Step;
using Hook = std::function<int(const Step&)>;

// Holds a CR LF, a NUL and a last line without an end, all of which must survive the rewrite. The
// s suffix matters: without it the string would stop at the NUL and lose the ! behind it.
const std::string kOldBytes = "old\r\nbytes\0!"s;
const std::string kNewBytes = "<OLD>\r\n<BYTES\0!>"s;

// Makes a condition for FailOnce: the kind of call must fit, and the name too when one is given.
// Names are compared as the bare file name, without its folder.
std::function<bool(const Step&)> Is(Call call, const std::string& name = "")
{
    return [call, name](const Step& step) { return step.call == call && (name.empty() || step.name == name); };
}

bool Creating(const Step& step)
{
    // The new file is the one opened with O_CREAT, so this finds it without knowing its generated
    // name.
    return step.call == Call::Open && (step.flags & O_CREAT) != 0;
}

bool OpeningToWrite(const Step& step)
{
    // The access mode is a field of several bits and has to be cut out with O_ACCMODE before
    // comparing. Leaving out O_CREAT keeps the new file from being taken for the old one.
    return step.call == Call::Open && (step.flags & O_ACCMODE) == O_WRONLY && (step.flags & O_CREAT) == 0;
}

bool OpeningToRead(const Step& step)
{
    // O_RDONLY is zero on common systems, so it can't be tested as a bit. The name keeps out other
    // things opened for reading.
    return step.call == Call::Open && step.name == "f.txt" && (step.flags & O_ACCMODE) == O_RDONLY;
}

// Joins two faults for one run. The second hook sees only the steps the first lets pass: the
// failing RenameOver is answered by the first, and the Unlink that follows reaches the second.
Hook Both(Hook first, Hook second)
{
    return [first, second](const Step& step) mutable {
        const int error = first(step);
        return error != 0 ? error : second(step);
    };
}

// Where the file's bytes are afterwards.
enum class Outcome {
    OldInPlace,    // refused or put back: the old bytes under the name, no backup made
    NewAndBackup,  // rewritten with its backup kept (old bytes)
    NewInPlace,    // rewritten, no backup
    Gone,          // the file had vanished before the run
};

// One row of the fault table. An empty `hook` means no injected fault and an empty `prepare` no
// extra setup. `reports` is a function because the scratch folder's path, which the texts contain,
// is known only when the test runs.
struct FaultCase {
    const char* name;
    Hook hook;
    std::function<void(const std::string& path)> prepare;
    Outcome outcome;
    std::function<std::vector<std::string>(const std::string& path, const std::string& backup)> reports;
    bool keepBackup = false;
    std::string fileName = "f.txt";
    // What the backup name holds afterwards; none without a backup.
    std::optional<std::string> backupLeft = std::nullopt;
};

std::vector<std::string> Reports(FileErrorKind kind, const std::string& name, const std::string& reason = {})
{
    return {FileErrorText(kind, name, reason)};
}

std::vector<std::string> NoReports(const std::string&, const std::string&)
{
    return {};
}

// The system's own text for an error number, so the expected reports hold whatever its wording.
std::string Reason(int error)
{
    return std::strerror(error);
}

void TakeBackupName(const std::string& path)
{
    WriteBytes(path + ".bak", "taken");
}

// The optional last number of FailOnce tells which matching step fails. With Sync and 2, the flush
// of the new file succeeds and the one after the rename fails, so the new bytes are already in
// place when the error is reported.
std::vector<FaultCase> FaultCases()
{
    using K = FileErrorKind;
    // The rows on long names turn on the usual limit of 255 bytes: 252 plus the 4 of .bak makes
    // 256, one too many, so no backup can be made. A name of 255 with no backup must still be
    // rewritten, so the new file's name can't simply be the old one with something added.
    return {
        {"backup name taken", {}, TakeBackupName, Outcome::OldInPlace,
         [](auto&, auto& b) { return Reports(K::BackupExists, b); }, true, "f.txt", "taken"},
        {"backup name taken, backups deleted", {}, TakeBackupName, Outcome::NewInPlace, NoReports, false, "f.txt",
         "taken"},
        {"file vanished", {}, [](const std::string& p) { unlink(p.c_str()); }, Outcome::Gone,
         [](auto& p, auto&) { return Reports(K::SourceMissing, p); }},
        {"backup appears just before the link",
         [](const Step& step) {
             // The name is free when the run starts and is taken only at the moment of the link,
             // so an earlier look can't catch it; the link itself must refuse. By the time
             // next.txt is linked the name exists, and the hook does nothing more.
             if (step.call == Call::Link && !Exists("f.txt.bak"))
                 WriteBytes("f.txt.bak", "taken");
             return 0;
         },
         {}, Outcome::OldInPlace, [](auto&, auto& b) { return Reports(K::BackupExists, b); }, true, "f.txt",
         "taken"},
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
        {"read fails midway", FailOnce(Is(Call::Read), EIO, 2), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::OpenFailed, p, Reason(EIO)); }},
        {"disk full part-way", FailOnce(Is(Call::Write), ENOSPC), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::WriteFailed, p, Reason(ENOSPC)); }},
        {"flush to disk fails", FailOnce(Is(Call::Sync), EIO), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::WriteFailed, p, Reason(EIO)); }, true},
        {"rename over the name fails", FailOnce(Is(Call::RenameOver), EIO), {}, Outcome::OldInPlace,
         [](auto& p, auto&) { return Reports(K::WriteFailed, p, Reason(EIO)); }, true},
        {"the backup made stays when taking it back fails",
         Both(FailOnce(Is(Call::RenameOver), EIO), FailOnce(Is(Call::Unlink, "f.txt.bak"), EACCES)), {},
         Outcome::OldInPlace,
         [](auto& p, auto& b) {
             // Both failures are reported in the order they happen: first the rename that failed,
             // then the backup that could not be removed and so stays with the old bytes.
             return std::vector<std::string>{FileErrorText(K::WriteFailed, p, Reason(EIO)),
                                             FileErrorText(K::DeleteFailed, b, Reason(EACCES))};
         },
         true, "f.txt", kOldBytes},
        {"flushing the folder fails after the rename", FailOnce(Is(Call::Sync), EIO, 2), {}, Outcome::NewInPlace,
         [](auto& p, auto&) { return Reports(K::WriteFailed, p, Reason(EIO)); }},
        {"no hard links: moved aside instead", FailOnce(Is(Call::Link), EPERM), {}, Outcome::NewAndBackup,
         NoReports, true, "f.txt", kOldBytes},
        {"neither hard links nor the no-replace rename",
         [](const Step& step) {
             const bool file = step.name == "f.txt";
             // Only f.txt is refused, so next.txt still gets its backup. Both ways of making one
             // fail, with different errors, and the expected report carries the EPERM of the link,
             // not the EINVAL of the rename.
             return file && step.call == Call::Link ? EPERM : file && step.call == Call::Rename ? EINVAL : 0;
         },
         {}, Outcome::OldInPlace,
         [](auto& p, auto& b) { return std::vector<std::string>{RenameErrorText(p, b, Reason(EPERM))}; }, true},
        {"backup name too long", {}, {}, Outcome::OldInPlace,
         [](auto& p, auto& b) { return std::vector<std::string>{RenameErrorText(p, b, Reason(ENAMETOOLONG))}; },
         true, std::string(252, 'n')},
        {"longest name, backups deleted", {}, {}, Outcome::NewInPlace, NoReports, false, std::string(255, 'n')},
    };
}

// The new files a run writes beside the old ones, by their names.
std::vector<std::string> ReplacementsIn(const std::string& folder)
{
    // Names come in whatever order the folder yields them, so a caller expecting several must sort
    // them.
    std::vector<std::string> found;
    DIR* directory = opendir(folder.c_str());
    while (dirent* entry = readdir(directory)) {
        if (IsReplacementName(entry->d_name))
            found.push_back(entry->d_name);
    }
    closedir(directory);
    return found;
}

// Gives each test its own scratch folder as the working directory and a parsed command. The
// working directory belongs to the whole process, so these tests can't share a process with others
// running at the same time.
class InPlaceFaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(command.Parse("<[U][T]>"));
        // Must be read before the chdir below, or there would be no way back.
        startDirectory = CurrentDirectory();
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);  // hooks work with relative names
    }
    // Runs before the members are destroyed, so the process has left the scratch folder by the
    // time that object goes.
    void TearDown() override { ASSERT_EQ(chdir(startDirectory.c_str()), 0); }

    ScratchFolder folder;
    Command command;
    std::string startDirectory;
};

// Runs each row on two files, the faulty one first. The second must come out rewritten whatever
// happened to the first, and no new file may be left behind.
TEST_F(InPlaceFaultsTest, EveryFaultLeavesCompleteBytesUnderTheNameAndTheRunGoesOn)
{
    for (const FaultCase& row : FaultCases()) {
        SCOPED_TRACE(row.name);
        const std::string path = folder / row.fileName;
        const std::string backup = path + ".bak";
        const std::string next = folder / "next.txt";
        WriteBytes(path, kOldBytes);
        WriteBytes(next, "n");
        // Calling an empty std::function would throw, and many rows have nothing to prepare.
        if (row.prepare)
            row.prepare(path);

        FaultyFileSystem system;
        system.before = row.hook;
        RecordingReporter reporter;
        std::vector<std::string> kept;
        const std::vector<std::string> failed =
            TransformFiles({path, next}, command, row.keepBackup, reporter, kept, system);

        // Being reported is not the same as having failed: when the folder's flush fails after the
        // rename there is a report, yet the file holds its new bytes and is not in the failed
        // list.
        const bool rewritten = row.outcome == Outcome::NewInPlace || row.outcome == Outcome::NewAndBackup;
        EXPECT_EQ(failed, rewritten ? std::vector<std::string>{} : std::vector<std::string>{path});
        EXPECT_EQ(reporter.texts, row.reports(path, backup));
        EXPECT_EQ(ReadBytes(next), "<N>");
        EXPECT_EQ(ReplacementsIn(folder.Path()), std::vector<std::string>{});
        std::vector<std::string> backups;
        if (row.outcome == Outcome::NewAndBackup)
            backups.push_back(backup);
        // The second file gets its backup even when the first was refused, and comes after it in
        // the list.
        if (row.keepBackup)
            backups.push_back(next + ".bak");
        EXPECT_EQ(kept, backups);
        switch (row.outcome) {
        case Outcome::OldInPlace:
            EXPECT_EQ(ReadBytes(path), kOldBytes);
            break;
        case Outcome::NewAndBackup:
            EXPECT_EQ(ReadBytes(path), kNewBytes);
            break;
        case Outcome::NewInPlace:
            EXPECT_EQ(ReadBytes(path), kNewBytes);
            break;
        case Outcome::Gone:
            EXPECT_FALSE(Exists(path));
            break;
        }
        // A backup is there only when made, or when it was somebody else's.
        EXPECT_EQ(Exists(backup), row.backupLeft.has_value());
        if (row.backupLeft) {
            EXPECT_EQ(ReadBytes(backup), *row.backupLeft);
        }
        // Clears the folder for the next row, which may use the same names. Names that don't exist
        // or are too long just make unlink fail, which doesn't matter here.
        for (const std::string& name : {path, backup, next, next + ".bak"})
            unlink(name.c_str());
    }
}

// The order that keeps every name whole: the new file is on disk before it
// takes the name, and the backup is made before the old file loses it.
TEST_F(InPlaceFaultsTest, TheNewFileIsFlushedAndTheBackupMadeBeforeTheRename)
{
    for (bool keepBackup : {true, false}) {
        SCOPED_TRACE(keepBackup ? "backup kept" : "backup deleted");
        WriteBytes("f.txt", kOldBytes);
        FaultyFileSystem system;
        std::vector<Call> calls;
        system.before = [&](const Step& step) {
            // Only the steps whose order matters are noted; reads, writes and opens would make the
            // expected list depend on details.
            if (step.call == Call::Sync || step.call == Call::Link || step.call == Call::RenameOver)
                calls.push_back(step.call);
            return 0;
        };
        RecordingReporter reporter;
        std::vector<std::string> kept;
        ASSERT_TRUE(TransformFile(folder / "f.txt", command, keepBackup, reporter, kept, system));
        // The first Sync puts the new file's bytes on disk and the last one the folder's changed
        // entry. Without a backup the entry at index 1, the Link, drops out and leaves Sync,
        // RenameOver, Sync.
        std::vector<Call> expected = {Call::Sync, Call::Link, Call::RenameOver, Call::Sync};
        if (!keepBackup)
            expected.erase(expected.begin() + 1);
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(ReadBytes("f.txt"), kNewBytes);
        EXPECT_EQ(Exists("f.txt.bak"), keepBackup);
        // Otherwise the backup of the first round would still be there in the second, where none
        // is expected.
        unlink("f.txt.bak");
    }
}

// A new file left by a run that was killed is known by its name and removed
// by the next run on its folder; a file of that name that is not one (a
// folder, a link, another user's file) stays.
TEST_F(InPlaceFaultsTest, TheNextRunRemovesNewFilesLeftBehind)
{
    WriteBytes("f.txt", "a\n");
    // A leftover is known by a leading dot, the marker and six characters after it. Of the names
    // below, the one ending in short has only five, and the one starting with f has no dot, so
    // both must stay.
    WriteBytes(".f.txt.lnw-new-Ab12Cd", "half");
    WriteBytes(".other.lnw-new-zzzzzz", "half");
    WriteBytes(".f.txt.lnw-new-short", "not ours");
    WriteBytes("f.txt.lnw-new-Ab12Cd", "not ours");
    ASSERT_EQ(mkdir(".d.lnw-new-000000", 0700), 0);
    ASSERT_EQ(symlink("f.txt", ".l.lnw-new-111111"), 0);
    // One that a running process holds is in use, not left over.
    FileDescriptor held(open(".held.lnw-new-222222", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    // The lock lasts as long as `held` does, which is past the run below. A flock lock belongs to
    // one opening of the file, so the run's own opening conflicts with it even within the same
    // process.
    ASSERT_EQ(flock(held.Get(), LOCK_EX), 0);
    // Listed in sorted order, with the .u name added at the end if at all, because it is compared
    // with a sorted list.
    std::vector<std::string> stay = {".d.lnw-new-000000", ".held.lnw-new-222222", ".l.lnw-new-111111"};
    WriteBytes(".u.lnw-new-333333", "another user's");
    // Giving a file away usually needs root. Where that is refused the file would still be our own
    // and rightly removed, so this part is dropped.
    if (chown(".u.lnw-new-333333", getuid() + 1, getgid()) == 0)
        stay.push_back(".u.lnw-new-333333");
    else
        unlink(".u.lnw-new-333333");

    RecordingReporter reporter;
    std::vector<std::string> kept;
    EXPECT_TRUE(TransformFile("f.txt", command, false, reporter, kept));
    EXPECT_EQ(ReadBytes("f.txt"), "<A>\n");
    std::vector<std::string> left = ReplacementsIn(folder.Path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, stay);
    EXPECT_TRUE(Exists(".f.txt.lnw-new-short"));
    EXPECT_TRUE(Exists("f.txt.lnw-new-Ab12Cd"));
}

// A file-size limit makes the write stop part-way, as a full disk would; it
// binds root too. The rewrite runs in a child so that the limit stays there.
TEST_F(InPlaceFaultsTest, AWriteCutShortPutsTheOldBytesBack)
{
    const std::string path = folder / "big.txt";
    // Three times the limit set below, so some of the output fits and the write has to break off
    // in the middle.
    const std::string old(300000, 'a');
    WriteBytes(path, old);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // By default this signal ends the process; ignored, it lets the write fail with EFBIG,
        // which the rewrite can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        RecordingReporter reporter;
        std::vector<std::string> kept;
        const bool done = TransformFile(path, command, false, reporter, kept);
        const bool reported = reporter.texts == Reports(FileErrorKind::WriteFailed, path, Reason(EFBIG));
        // The exit code carries the result, since a failed expectation in the child would not
        // reach the parent. _exit also skips destructors and exit handlers, which would act a
        // second time on what the parent still uses.
        _exit(!done && reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code to read.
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
    // Links are followed, so to-fifo is judged as the FIFO it leads to and dangling as missing. A
    // trailing slash asks for a folder: on f.txt that gives ENOTDIR, while dir/ is found and
    // refused for not being a regular file.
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
        // A plain open of the FIFO for reading would wait for a writer that never comes, so a
        // mistake there shows as a test that hangs.
        EXPECT_FALSE(TransformFile(row.path, command, false, reporter, kept)) << row.path;
        EXPECT_EQ(reporter.texts, std::vector<std::string>{row.report});
    }
    // The row with f.txt/ names this file in a wrong way, and its bytes must not have been touched
    // through it.
    EXPECT_EQ(ReadBytes("f.txt"), "x");
    for (const char* name : {"dir.bak", "fifo.bak", "to-fifo.bak", "dangling.bak", "f.txt.bak"})
        EXPECT_FALSE(Exists(name)) << name;
}

}  // namespace
