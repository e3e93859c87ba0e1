#pragma once

#include <cstdio>
#include <string>

#include "files/file_error.h"

// Prints each problem of the file work on standard error, each message
// begun with "lnw: " so that it can be told from the output of other tools.
class StderrReporter : public ProblemReporter {
public:
    void FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason) override
    {
        Warning(FileErrorText(kind, fileName, reason));
        ++fileErrors;
    }
    void Warning(const std::string& text) override
    {
        const std::string line = "lnw: " + text + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    // How many file errors were reported so far.
    std::size_t FileErrors() const { return fileErrors; }

private:
    std::size_t fileErrors = 0;
};
