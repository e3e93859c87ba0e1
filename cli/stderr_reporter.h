#pragma once

#include <cstdio>
#include <string>

#include "files/file_error.h"

// Prints each problem of the file work on standard error, one per line.
class StderrReporter : public ProblemReporter {
public:
    void FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason) override
    {
        Warning(FileErrorText(kind, fileName, reason));
        ++fileErrors;
    }
    void Warning(const std::string& text) override
    {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    // How many file errors were reported so far.
    std::size_t FileErrors() const { return fileErrors; }

private:
    std::size_t fileErrors = 0;
};
