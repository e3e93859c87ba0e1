/*
 * Keeps a window of limited rows inside the known lines by clamping its start whenever the count
 * or the wanted line changes.
 */
#include "files/row_window.h"

void RowWindow::SetLineCount(std::uint64_t count)
{
    lines = count;
    // Rows0() is at most `lines`, so the subtraction cannot wrap.
    if (first > lines - Rows0())
        first = lines - Rows0();
}

std::uint64_t RowWindow::Show(std::uint64_t line)
{
    if (line >= lines)
        line = lines > 0 ? lines - 1 : 0;
    if (line < first || line >= first + Rows())
        CentreOn(line);
    return line - first;
}

void RowWindow::CentreOn(std::uint64_t line)
{
    const std::uint64_t half = limit / 2;
    first = line > half ? line - half : 0;
    if (first > lines - Rows0())
        first = lines - Rows0();
}
