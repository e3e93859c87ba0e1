#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_descriptor.h"
#include "files/file_system.h"
#include "files/line_scanner.h"

// A whole file held as its bytes plus where each line lies in them.
// A line ends at LF, CR LF or a lone CR; a last line without terminator is a
// line; an empty file has no line. Bytes are kept as they are, NUL included.
class TextLines {
public:
    // Reads the whole file; false (and no line) when it cannot be read or is
    // no regular file (a FIFO or device is refused before any read), with
    // `reason` saying why.
    bool Load(const std::string& path, std::string& reason, FileSystem& system = RealFileSystem());
    bool Load(const std::string& path)
    {
        std::string reason;
        return Load(path, reason);
    }
    // Reads only as far as the first `count` lines reach (plus at most one
    // block), so that a huge file costs no more than those lines; refuses
    // what Load refuses. Whether these lines are valid UTF-8 decides IsUtf8.
    // With `opened`, the open file is handed over there for more reading.
    bool LoadFirst(const std::string& path, std::size_t count, std::string& reason,
                   FileSystem& system = RealFileSystem(), FileDescriptor* opened = nullptr);
    // Takes the bytes as they are, e.g. for tests.
    void Assign(std::string bytes);
    void Clear();
    // Keeps only the first `count` lines.
    void Truncate(std::size_t count);

    // Whether all the bytes read or assigned (before any Truncate) are valid
    // UTF-8; a file that is not is shown and processed as Latin-1.
    bool IsUtf8() const { return utf8; }

    std::size_t Count() const { return wide ? wideStarts.size() : narrowStarts.size(); }
    bool Empty() const { return Count() == 0; }
    std::string_view Line(std::size_t index) const
    {
        const std::size_t start = StartOf(index);
        const std::size_t next = index + 1 < Count() ? StartOf(index + 1) : bytes.size();
        return std::string_view(bytes.data() + start,
                                next - start - static_cast<std::size_t>(TerminatorBefore(bytes.data(), next, start)));
    }

    // The first block LoadFirst reads; each further one doubles what it holds.
    static constexpr std::size_t kFirstBlock = std::size_t(1) << 16;

private:
    bool ReadFrom(int file, std::size_t room, std::size_t enoughLines, std::string& reason,
                  FileSystem& system);
    void IndexLines();
    void IndexStarts();

    std::size_t StartOf(std::size_t index) const
    {
        return wide ? static_cast<std::size_t>(wideStarts[index]) : narrowStarts[index];
    }

    std::string bytes;
    bool utf8 = true;
    // Where each line starts: 32 bits suffice unless the bytes reach 4 GiB.
    bool wide = false;
    std::vector<std::uint32_t> narrowStarts;
    std::vector<std::uint64_t> wideStarts;
};
