#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/file_system.h"
#include "files/source_comparison.h"
#include "language/line_buffer.h"

// Collects output in one large block and hands it to the file descriptor
// when full, so that writing costs a system call per block, not per line.
// Lines can be composed right at the end of the block (Block, then EndLine)
// or appended whole (AppendLine); a piece of a composed line as long as a
// block is written from where it lies, not copied. After the first failed write everything
// else is dropped and Failed() stays true (errno tells why).
class OutputBuffer : private LineOutlet {
public:
    static constexpr std::size_t kDefaultBlockSize = std::size_t(1) << 20;

    explicit OutputBuffer(int fd, FileSystem& system = RealFileSystem(),
                          std::size_t blockSize = kDefaultBlockSize);

    // The pending output; a line composed at its end is finished by EndLine.
    LineBuffer& Block() { return block; }

    // Appends the line end `end` ("\n" unless told) to the block and
    // writes the block once it is full.
    void EndLine(std::string_view end = "\n")
    {
        if (end.size() == 1)
            block.Push(end[0]);
        else
            block.Append(end);
        WriteIfFull();
    }

    // Writes the block once it is full, e.g. after lines were added to it whole.
    void WriteIfFull()
    {
        if (block.Size() >= blockSize)
            WriteBlock();
    }

    // Appends `text` and a "\n".
    void AppendLine(std::string_view text)
    {
        if (text.size() < blockSize) {
            block.Append(text);
            EndLine();
        } else {
            AppendLongLine(text);
        }
    }

    // Writes what is pending, then `text` straight from where it lies.
    void WriteThrough(std::string_view text);

    // From now on every byte written is first compared through `comparison`.
    void CompareWith(SourceComparison& comparison) { this->comparison = &comparison; }

    // Writes what is pending; false when this or an earlier write failed.
    bool Flush();
    bool Failed() const { return failed; }
    // Every byte given so far, written or pending.
    std::uint64_t Produced() const { return written + block.Size(); }

private:
    void Pass(std::string_view bytes) override { Write(bytes.data(), bytes.size()); }
    void AppendLongLine(std::string_view text);
    void WriteBlock();
    void Write(const char* data, std::size_t size);

    int fd;
    FileSystem& system;
    std::size_t blockSize;
    LineBuffer block;
    bool failed = false;
    std::uint64_t written = 0;
    SourceComparison* comparison = nullptr;
};
