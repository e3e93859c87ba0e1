/*
 * Runs a command over a file's lines in memory and hands the results to a visitor.
 * CompareFileLines opens the file, finds out whether it is valid UTF-8, gets the matching command
 * and leaves the loop to CompareLines, which works on any open descriptor from its current
 * position. When only changed lines are wanted, a search for a text that they must all hold can
 * spare reading the lines at all. The views passed to the visitor point into buffers reused for
 * the next line.
 */
#include "files/line_changes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_descriptor.h"
#include "files/in_place_rewrite.h"
#include "files/line_reader.h"
#include "files/regular_file.h"
#include "files/text_presence.h"
#include "files/utf8_content.h"
#include "language/command.h"
#include "language/line_buffer.h"

namespace {

constexpr std::uint64_t kLinesBetweenCancelChecks = 4096;

// Whether the lines from the file's position on may change at all: not
// when the command changes only lines holding a text the file lacks.
bool MayChange(int fd, const Command& command, const std::atomic<bool>* cancel, bool& mayChange)
{
    mayChange = true;
    const std::string_view text = command.TextOfEveryChangedLine();
    // -1 means that no search can be made: the command names no text, or the descriptor can't
    // seek, as with a pipe. `mayChange` then stays true and the lines are read.
    const off_t from = text.empty() ? -1 : lseek(fd, 0, SEEK_CUR);
    return from < 0 || FileHoldsText(fd, from, text, mayChange, cancel);
}

}  // namespace

CompareOutcome CompareLines(int fd, Command& command, LinesWanted wanted, const LineVisitor& visit,
                            const std::atomic<bool>* cancel, std::size_t longestLine)
{
    command.ResetCounters();
    bool mayChange = true;
    // False means that the search itself failed, not that nothing changes. With Every the search
    // is skipped, since unchanged lines are wanted too.
    if (wanted == LinesWanted::Changed && !MayChange(fd, command, cancel, mayChange))
        return CompareOutcome::Unreadable;
    if (!mayChange)
        return CompareOutcome::Done;
    LineReader reader(fd);
    reader.StopAtLinesLongerThan(longestLine);
    if (command.CountsCharacters() && command.TakesUtf8())
        reader.CheckUtf8Lines();
    LineBuffer after;
    ComparedLine compared;
    std::string_view line;
    std::string_view fileEnd = reader.LineEnd();  // "\n" before the first line
    const bool every = wanted == LinesWanted::Every;
    for (std::uint64_t row = 0; reader.Next(line); ++row) {
        after.Clear();
        command.TransformAppend(line, after, reader.Known(line));
        const std::string_view made = after.View();
        const std::string_view end = reader.LineEnd();
        // For `a` CR LF `b`, where the command empties `b`, `end` is empty and `newEnd` is the CR
        // LF remembered from the line before.
        const std::string_view newEnd = end.empty() && made.empty() ? fileEnd : end;
        if (!end.empty())
            fileEnd = end;
        // An end that differs counts as a change even when the text is the same.
        if (every || made != line || newEnd != end) {
            compared.row = row;
            compared.before = line;
            compared.after = made;
            compared.end = end;
            compared.newEnd = newEnd;
            if (!visit(compared))
                return CompareOutcome::Stopped;
        }
        // Looked at after rows 0, 4096, 8192 and so on, once the row has been visited. Relaxed
        // order is enough for a plain stop flag.
        if (cancel && row % kLinesBetweenCancelChecks == 0 && cancel->load(std::memory_order_relaxed))
            return CompareOutcome::Stopped;
    }
    if (reader.TooLong())
        return CompareOutcome::TooLong;
    return reader.Failed() ? CompareOutcome::Unreadable : CompareOutcome::Done;
}

CompareOutcome CompareFileLines(const std::string& path, CommandChoice& choice, LinesWanted wanted,
                                const LineVisitor& visit, std::string& reason, const std::atomic<bool>* cancel,
                                std::size_t longestLine)
{
    struct stat info;
    FileDescriptor file = OpenRegularFile(RealFileSystem(), AT_FDCWD, path, 0, info, reason);
    if (!file.IsOpen())
        return CompareOutcome::Unreadable;
    bool utf8 = true;
    if (!ReadsAsUtf8(RealFileSystem(), file.Get(), utf8)) {
        reason = SystemReason(errno);
        return CompareOutcome::Unreadable;
    }
    // On null the choice has put its refusal into `reason`, so none is set here.
    Command* command = choice.For(utf8, reason);
    if (!command)
        return CompareOutcome::Refused;
    const CompareOutcome outcome = CompareLines(file.Get(), *command, wanted, visit, cancel, longestLine);
    if (outcome == CompareOutcome::Unreadable)
        reason = SystemReason(errno);
    // The shift turns bytes into whole MiB, rounding down: a limit of 3,000,000 bytes is given as
    // 2 MiB.
    if (outcome == CompareOutcome::TooLong)
        reason = "A line is longer than " + std::to_string(longestLine >> 20) +
                 " MiB: too long to preview; processing rewrites it as any other line.";
    return outcome;
}
