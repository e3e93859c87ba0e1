#pragma once

#include <string>
#include <vector>

#include "files/file_error.h"

// Keeps the text of every reported problem, in order.
class RecordingReporter : public ProblemReporter {
public:
    void FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason) override
    {
        texts.push_back(FileErrorText(kind, fileName, reason));
    }
    void Warning(const std::string& text) override { texts.push_back(text); }

    std::vector<std::string> texts;
};
