#pragma once

#include <string>

// What went wrong with one file; the values are part of the program's reports.
enum class FileErrorKind {
    OpenFailed = 0,
    BackupExists = 1,
    SourceMissing = 2,
    CreateFailed = 3,
    WriteFailed = 4,
    DeleteFailed = 5,
};

// The warning text of a file failure, exactly as the user reads it. A
// reason (the system's words, say) follows the sentence: "Error when
// writing to file f.txt: No space left on device".
std::string FileErrorText(FileErrorKind kind, const std::string& fileName, const std::string& reason = {});

// The warning of a move aside that failed for a reason other than a vanished file.
std::string RenameErrorText(const std::string& path, const std::string& backupPath,
                            const std::string& reason = {});

// Receives the failures of file work. The GUI queues them in its log; lnw prints them.
class ProblemReporter {
public:
    virtual ~ProblemReporter() = default;
    // `reason` is empty where there is none to tell.
    virtual void FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason) = 0;
    virtual void Warning(const std::string& text) = 0;
};
