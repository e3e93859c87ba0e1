#pragma once

#include <string>

#include "files/file_error.h"

// One line of progress on standard error, rewritten in place. Reports pass
// through it on their way to standard error, so that a report never lands in
// the middle of the line: the line is wiped first and drawn again at the
// next Show.
class ProgressLine : public ProblemReporter {
public:
    // `enabled` false makes it a plain pass-through.
    ProgressLine(ProblemReporter& reporter, bool enabled);
    ~ProgressLine() override { Wipe(); }

    void Show(const std::string& text);
    void Wipe();

    void FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason) override;
    void Warning(const std::string& text) override;

    // Whether progress is shown without being asked: when standard error is a terminal.
    static bool ShownByDefault();

private:
    ProblemReporter& reporter;
    bool enabled;
    bool shown = false;
    std::string last;
};
