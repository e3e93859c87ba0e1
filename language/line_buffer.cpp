#include "language/line_buffer.h"

#include <algorithm>

void LineBuffer::AppendCopies(std::size_t count, char c)
{
    if (count == 0)
        return;
    if (count > capacity - size)
        Grow(count);
    std::memset(bytes.get() + size, c, count);
    size += count;
}

void LineBuffer::Reserve(std::size_t total)
{
    if (total <= capacity)
        return;
    std::unique_ptr<char[]> larger(new char[total]);
    if (size > 0)
        std::memcpy(larger.get(), bytes.get(), size);
    bytes = std::move(larger);
    capacity = total;
}

void LineBuffer::Release()
{
    bytes.reset();
    size = 0;
    capacity = 0;
}

// At least doubles, so that a line growing piece by piece is copied a
// bounded number of times.
void LineBuffer::Grow(std::size_t more)
{
    Reserve(std::max({size + more, 2 * capacity, std::size_t(64)}));
}

void LineBuffer::PassHeld()
{
    outlet->Pass(View());
    size = 0;
}

void LineBuffer::PassLong(std::string_view text)
{
    PassHeld();
    outlet->Pass(text);
}
