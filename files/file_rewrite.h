#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/file_descriptor.h"
#include "files/file_error.h"
#include "files/file_identity.h"
#include "files/file_system.h"
#include "files/in_place_rewrite.h"
#include "files/line_stream_transform.h"
#include "files/replacement_file.h"

class Command;
class SourceComparison;

// The rewrite of one file, in the steps that let several files share their
// flushes to disk: Prepare writes the new content beside the file; once it
// is on disk, Commit makes the backup (a hard link to the old file) and
// renames the new file over the name; Finish hands on the kept backup.
// Until Commit renames, the name is never touched; whatever fails, throws or
// drops the object before that, the new file and any backup made are
// removed again, so the name holds the complete old content. Each step
// reports its own failure; an exception is reported as a failure of the file.
class FileRewrite {
public:
    FileRewrite(const std::string& path, Command& command, ProblemReporter& reporter, FileSystem& system,
                LeftoverSweep& sweep);
    FileRewrite(const std::string& path, CommandChoice& choice, ProblemReporter& reporter, FileSystem& system,
                LeftoverSweep& sweep);
    ~FileRewrite();
    FileRewrite(const FileRewrite&) = delete;
    FileRewrite& operator=(const FileRewrite&) = delete;

    // True when the new content differs and waits, written and with the old
    // file's owner and permission bits, to be flushed and committed; false
    // when the file failed or turned out unchanged (Outcome tells). An
    // unchanged file is left exactly as it was: no backup, no new file.
    bool Prepare(bool keepBackup);
    // The new file, to be flushed to disk before Commit.
    int Replacement() const { return replacement.Get(); }
    dev_t Device() const { return original.device; }
    // The old file's size.
    std::uint64_t Size() const { return static_cast<std::uint64_t>(originalStatus.st_size); }
    // The new file could not be flushed, for `reason`: it is dropped with a report.
    void Abandon(const std::string& reason);
    // Backup, then the new file renamed over the name; true when done.
    bool Commit();
    // The folder the name is in, to be flushed after Commit.
    int Folder() const { return directory.Get(); }
    // Called once the folder is flushed (`problem` empty) or not.
    void Finish(const std::string& problem);
    // The backup kept of a rewritten file; empty when none.
    const std::string& KeptBackup() const { return keptBackup; }

    RewriteOutcome Outcome() const { return outcome; }
    // Whether Prepare left a new file to commit.
    bool Prepared() const { return replacement.IsOpen(); }
    bool Opened() const { return opened; }
    FileIdentity Original() const { return original; }
    FileIdentity Rewritten() const { return rewritten; }
    const std::string& File() const { return file; }
    // The old file, still open: once the rename dropped its last name, the
    // last close frees its blocks, which may wait for the disk.
    FileDescriptor TakeOldFile() { return std::move(source); }

private:
    template <typename Step>
    bool Guarded(Step step);
    bool Fail();
    bool Unreachable(int error, const std::string& reason);
    bool Locate();
    bool OpenSource();
    bool CheckWritable();
    bool ChooseCommand();
    bool BackupNameFree();
    bool CreateNew();
    bool WriteNew();
    StreamOutcome WriteLines(bool watchUtf8, SourceComparison& comparison);
    bool StartOver();
    bool PrepareSteps();
    bool CommitSteps();
    bool StillNamed();
    bool LinkBackup();
    bool MoveAsideInstead();
    void RollBack();
    void RollBackSteps();

    const std::string path;
    std::string file;  // `path`, or the file that the link `path` names
    std::string name;
    std::string backupName;
    std::string backupPath;
    std::string replacementName;
    std::string keptBackup;
    Command* command = nullptr;
    CommandChoice* choice = nullptr;
    // The command for a file that is not UTF-8, when the choice refuses none.
    Command* otherwise = nullptr;
    ProblemReporter& reporter;
    FileSystem& system;
    LeftoverSweep& sweep;
    bool keepBackup = false;
    FileDescriptor directory;
    FileDescriptor source;
    FileDescriptor replacement;
    struct stat originalStatus {};
    FileIdentity original;
    FileIdentity rewritten;
    RewriteOutcome outcome = RewriteOutcome::Failed;
    bool opened = false;
    bool created = false;      // the new file exists under replacementName
    bool backupLinked = false;  // backupName is a link to the old file made here
    bool movedAside = false;    // the old file was moved to backupName here
    bool committed = false;
    bool unchanged = false;  // the new content came out as the old
};
