#pragma once

#include <string>
#include <utility>
#include <vector>

#include "files/file_error.h"

// Keeps reports to hand them on later, in the order they came, to another
// reporter: work done out of order can still report in order.
class DeferredReporter : public ProblemReporter {
public:
    void FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason) override
    {
        entries.push_back({true, kind, fileName, reason});
    }
    void Warning(const std::string& text) override
    {
        entries.push_back({false, FileErrorKind::OpenFailed, text, {}});
    }

    void HandOnTo(ProblemReporter& reporter) const
    {
        for (const Entry& entry : entries) {
            if (entry.fileError)
                reporter.FileError(entry.kind, entry.text, entry.reason);
            else
                reporter.Warning(entry.text);
        }
    }

private:
    struct Entry {
        bool fileError;
        FileErrorKind kind;
        std::string text;
        std::string reason;
    };
    std::vector<Entry> entries;
};
