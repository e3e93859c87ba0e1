#include "processing/output_buffer.h"

#include <unistd.h>

#include <cerrno>

OutputBuffer::OutputBuffer(int fd, WriteFunction write, std::size_t blockSize)
    : fd(fd), write(write), buffer(new char[blockSize]), capacity(blockSize)
{
}

bool OutputBuffer::WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t count = ::write(fd, data, size);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

void OutputBuffer::Write(const char* data, std::size_t size)
{
    if (!failed && size > 0 && !write(fd, data, size))
        failed = true;
}

// A line that does not fit: the pending block goes first; a line longer than
// a block is written straight from where it lies.
void OutputBuffer::AppendLineSlowly(std::string_view text)
{
    Write(buffer.get(), used);
    used = 0;
    if (text.size() < capacity) {
        AppendLine(text);
        return;
    }
    Write(text.data(), text.size());
    buffer[used++] = '\n';
}

bool OutputBuffer::Flush()
{
    Write(buffer.get(), used);
    used = 0;
    return !failed;
}
