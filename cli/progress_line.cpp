#include "cli/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace {

const char* const kWipe = "\r\033[K";

// Columns of the terminal; a line that fits never wraps and so can be wiped.
std::size_t Width()
{
    struct winsize size {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
        return size.ws_col - 1;
    return 79;
}

}  // namespace

ProgressLine::ProgressLine(ProblemReporter& reporter, bool enabled) : reporter(reporter), enabled(enabled) {}

bool ProgressLine::ShownByDefault()
{
    return isatty(STDERR_FILENO) != 0;
}

void ProgressLine::Show(const std::string& text)
{
    if (!enabled || (shown && text == last))
        return;
    last = text;
    const std::string fitted = text.substr(0, Width());
    std::fputs(kWipe, stderr);
    std::fwrite(fitted.data(), 1, fitted.size(), stderr);
    std::fflush(stderr);
    shown = true;
}

void ProgressLine::Wipe()
{
    if (!shown)
        return;
    std::fputs(kWipe, stderr);
    std::fflush(stderr);
    shown = false;
}

void ProgressLine::FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason)
{
    Wipe();
    reporter.FileError(kind, fileName, reason);
}

void ProgressLine::Warning(const std::string& text)
{
    Wipe();
    reporter.Warning(text);
}
