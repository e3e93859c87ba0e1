#pragma once

// The lines that a command changes in a file, found without writing
// anything: what `lnw --diff` and `--stat` print and what the window's All
// changes view lists. A line here is what the rewrite takes as one (ended by
// LF, CR LF or a lone CR), and each line's new text is exactly what a
// rewrite in place with the same command writes in its place, its line end
// kept, so a file changes where and only where these lines say.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class Command;
class CommandChoice;

// One line of a file beside what the command makes of it. The views are
// valid only during the call that hands the line on.
struct ComparedLine {
    std::uint64_t row = 0;     // 0-based
    std::string_view before;   // the old text, without its line end
    std::string_view after;    // the new text, without its line end
    std::string_view end;      // "\n", "\r\n", "\r", or "" for a last line without one
    // The end the new text is written with: `end`, but a last line without
    // one that comes out empty gets that of the line before ("\n" if none).
    std::string_view newEnd;
    bool Changed() const { return before != after || end != newEnd; }
};

// Takes each line handed on; returns false to stop.
using LineVisitor = std::function<bool(const ComparedLine& line)>;

enum class CompareOutcome {
    Done,         // every line was read
    Stopped,      // the visitor or the cancel flag stopped it
    Unreadable,   // the file could not be opened or read (`reason` says why)
    Refused,      // the command choice refuses the file (`reason` says why)
    TooLong,      // a line is longer than the caller can hold (`reason` says so)
};

// No limit on the length of the lines compared.
constexpr std::size_t kAnyLineLength = static_cast<std::size_t>(-1);

// Which lines are handed on.
enum class LinesWanted { Changed, Every };

// Reads the open file `fd` from its current position to its end through
// `command` (its counters reset first) and hands on the lines wanted, in
// order. Checks `cancel`, when given, every few thousand lines. A line that
// does not fit in `longestLine` bytes stops the reading (TooLong): each line
// and its new text are held whole, so a caller that cannot afford a line of
// any length sets a limit.
CompareOutcome CompareLines(int fd, Command& command, LinesWanted wanted, const LineVisitor& visit,
                            const std::atomic<bool>* cancel = nullptr, std::size_t longestLine = kAnyLineLength);

// Opens the regular file `path` (links followed, never blocking on a FIFO)
// and compares its lines under the command that `choice` gives for it as it
// is valid UTF-8 or not (the whole file is checked first, as a rewrite
// decides). The changed lines of one file under a command, in one call.
CompareOutcome CompareFileLines(const std::string& path, CommandChoice& choice, LinesWanted wanted,
                                const LineVisitor& visit, std::string& reason,
                                const std::atomic<bool>* cancel = nullptr,
                                std::size_t longestLine = kAnyLineLength);
