#include "files/output_buffer.h"

OutputBuffer::OutputBuffer(int fd, FileSystem& system, std::size_t blockSize)
    : fd(fd), system(system), blockSize(blockSize)
{
    // Room for the last line that fills the block, so that it does not move.
    block.Reserve(2 * blockSize);
    block.PassLongPiecesTo(*this, blockSize);
}

void OutputBuffer::Write(const char* data, std::size_t size)
{
    written += size;
    if (failed || size == 0)
        return;
    if (comparison)
        comparison->Compare(data, size);
    if (!WriteWhole(system, fd, data, size))
        failed = true;
}

// A very long composed line may have grown the block far beyond its size:
// that memory goes back once the block is written.
void OutputBuffer::WriteBlock()
{
    Write(block.View().data(), block.Size());
    block.Clear();
    if (block.Capacity() > 2 * blockSize) {
        block.Release();
        block.Reserve(2 * blockSize);
    }
}

// A line longer than a block is written straight from where it lies, after
// what is pending.
void OutputBuffer::AppendLongLine(std::string_view text)
{
    WriteBlock();
    Write(text.data(), text.size());
    block.Push('\n');
}

void OutputBuffer::WriteThrough(std::string_view text)
{
    WriteBlock();
    Write(text.data(), text.size());
}

bool OutputBuffer::Flush()
{
    WriteBlock();
    return !failed;
}
