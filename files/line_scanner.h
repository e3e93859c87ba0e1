#pragma once

#include <cstdint>

// Walks the lines of bytes held in memory, from a line start on. A line ends
// at LF, CR LF or a lone CR; the last line may lack its end. Each byte is
// searched for LF and for CR at most once, so lone-CR ends cost no more than
// LF ends, and the search never runs past the limit it is given.
class LineScanner {
public:
    LineScanner(const char* data, std::uint64_t size, std::uint64_t lineStart);

    // Looks for the end of the current line among the bytes before `limit`.
    // True when the line ends there, or runs to the end of the bytes: the
    // line is then [LineStart, LineEnd) and the scanner stands at the next
    // line's start. False when the line goes on past `limit`.
    bool Next(std::uint64_t limit);
    // Next without a limit, searching a window at a time.
    void NextLine();

    std::uint64_t LineStart() const { return lineStart; }
    std::uint64_t LineEnd() const { return lineEnd; }
    // Where the scanner stands: the start of the line it looks at next; the
    // size once the bytes are used up.
    std::uint64_t Position() const { return start; }
    bool AtEnd() const { return start >= size; }
    // Bytes before this are known to hold no end of the current line.
    std::uint64_t SearchedTo() const { return searched; }
    // The bytes up to `offset` hold no line end (a hole of the file): the
    // search goes on from there.
    void SkipTo(std::uint64_t offset);

    static constexpr std::uint64_t kWindow = 64 * 1024;

private:
    static constexpr std::uint64_t kNone = ~std::uint64_t(0);
    struct Finder {
        char byte;
        std::uint64_t found;      // the next `byte` at or after the search position...
        std::uint64_t scannedTo;  // ...or kNone, and none before this
    };
    std::uint64_t Find(Finder& finder, std::uint64_t limit);

    const char* data;
    std::uint64_t size;
    std::uint64_t start;
    std::uint64_t searched;
    std::uint64_t lineStart = 0;
    std::uint64_t lineEnd = 0;
    Finder lf{'\n', kNone, 0};
    Finder cr{'\r', kNone, 0};
};

// The length of the line end just before `next`, in the line that starts at
// `start`: a line holds no CR or LF, so whatever of them it ends with is its end.
inline std::uint64_t TerminatorBefore(const char* data, std::uint64_t next, std::uint64_t start)
{
    if (next == start)
        return 0;
    const char last = data[next - 1];
    if (last == '\r')
        return 1;
    if (last != '\n')
        return 0;
    return next - 1 > start && data[next - 2] == '\r' ? 2 : 1;
}
