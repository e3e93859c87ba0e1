#pragma once

#include <cstdint>

// Which lines of a file a list with a limited number of rows shows: its rows
// 0 up to Rows() stand for the lines from First() on. Below the limit every
// line has its row; above it the window moves along the file.
class RowWindow {
public:
    explicit RowWindow(std::uint64_t rowLimit) : limit(rowLimit > 0 ? rowLimit : 1) {}

    // The lines known so far; the window stays where it is.
    void SetLineCount(std::uint64_t count);
    std::uint64_t LineCount() const { return lines; }
    std::uint64_t RowLimit() const { return limit; }
    bool Limited() const { return lines > limit; }

    std::uint64_t First() const { return first; }
    std::uint64_t Rows() const { return lines - first < limit ? lines - first : limit; }
    std::uint64_t LineOfRow(std::uint64_t row) const { return first + row; }

    // Moves the window, if it must, so that `line` has a row, keeping the
    // window at its old place when it can and centring the line otherwise.
    // Returns that row.
    std::uint64_t Show(std::uint64_t line);
    // Moves the window so that `line` lies in its middle, as far as the file allows.
    void CentreOn(std::uint64_t line);
    void ToStart() { first = 0; }
    void ToEnd() { first = lines - Rows0(); }

private:
    std::uint64_t Rows0() const { return lines < limit ? lines : limit; }

    std::uint64_t limit;
    std::uint64_t lines = 0;
    std::uint64_t first = 0;
};
