/*
 * Draws progress on standard error in the style it was given and passes reports on to the wrapped
 * reporter. For the updating line, Show draws and sets `shown`, and Wipe undoes both, so that a
 * report or End finds an empty row. For plain lines, Show holds back text that comes too soon, and
 * End writes the last one held back.
 */
#include "cli/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace {

const char* const kWipe = "\r\033[K";
// Enough to follow a long run in a log, few enough to keep the log short.
constexpr std::chrono::seconds kLineInterval(1);

// Columns of the terminal; a line that fits never wraps and so can be wiped.
std::size_t Width()
{
    struct winsize size {};
    // One column stays free, so 80 columns give 79; a reported width of 0 or 1 would leave no room
    // and falls through to the default.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
        return size.ws_col - 1;
    return 79;
}

}  // namespace

ProgressLine::ProgressLine(ProblemReporter& reporter, Style style) : reporter(reporter), style(style) {}

ProgressLine::Style ProgressLine::StyleFor(bool asked)
{
    if (isatty(STDERR_FILENO))
        return Style::Updating;
    return asked ? Style::Lines : Style::None;
}

void ProgressLine::Show(const std::string& text)
{
    if (style == Style::Lines) {
        last = text;
        // An empty `written` lets the first line out at once, before `writtenAt` means anything.
        // Text that comes 0.4 s after a line is only kept in `last`.
        if (written.empty() || std::chrono::steady_clock::now() - writtenAt >= kLineInterval)
            WriteLine(text);
        return;
    }
    if (style != Style::Updating || (shown && text == last))
        return;
    last = text;
    const std::string fitted = text.substr(0, Width());
    std::fputs(kWipe, stderr);
    std::fwrite(fitted.data(), 1, fitted.size(), stderr);
    std::fflush(stderr);
    shown = true;
}

void ProgressLine::End()
{
    // Once the two are equal nothing more is written, so the destructor may call this again after
    // an explicit End.
    if (style == Style::Lines && last != written)
        WriteLine(last);
    Wipe();
}

void ProgressLine::WriteLine(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    written = text;
    writtenAt = std::chrono::steady_clock::now();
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
