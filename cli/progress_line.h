#pragma once

#include <chrono>
#include <string>

#include "files/file_error.h"

// Progress on standard error. On a terminal it is one line, rewritten in
// place; reports pass through it on their way to standard error, so that a
// report never lands in the middle of the line: the line is wiped first and
// drawn again at the next Show. Elsewhere (a log file, a pipe) it is plain
// lines, at most one a second, without control characters.
class ProgressLine : public ProblemReporter {
public:
    enum class Style {
        None,      // a plain pass-through
        Updating,  // one line rewritten in place
        Lines,     // a line now and then
    };

    ProgressLine(ProblemReporter& reporter, Style style);
    ~ProgressLine() override { End(); }

    void Show(const std::string& text);
    // Wipes the updating line; of lines, writes the last figures unless they were.
    void End();

    void FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason) override;
    void Warning(const std::string& text) override;

    // Updating when standard error is a terminal; else Lines when `asked`
    // (--progress), else None.
    static Style StyleFor(bool asked);

private:
    void Wipe();
    void WriteLine(const std::string& text);

    ProblemReporter& reporter;
    Style style;
    bool shown = false;  // the updating line is on the screen
    std::string last;    // the latest text, shown or not
    std::string written;  // of lines, the latest one written
    std::chrono::steady_clock::time_point writtenAt;
};
