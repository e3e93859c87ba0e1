// Splits bytes into lines the ways files/ does and checks each against a
// plain splitter: LineReader over reads of any size into blocks of any size,
// LineScanner over the bytes in memory with any search limits, and the line
// stream transform with the reader's verdicts on ASCII and UTF-8 in play.
// The same lines and line ends must come out, [T] must give the bytes back
// whole, every verdict must be true of the bytes it is given for, and a
// reader that watches for UTF-8 must end up knowing exactly whether the
// bytes are, wherever the reads and blocks cut the sequences; so must the
// whole-file check that chooses a rewrite's mode (ReadsAsUtf8).
// Input layout: block size, largest read, scanner step, command choice,
// output block size (one byte each), then the bytes.
#include "files/file_system.h"
#include "files/fork_join_crew.h"
#include "files/line_reader.h"
#include "files/line_scanner.h"
#include "files/line_stream_transform.h"
#include "files/output_buffer.h"
#include "files/utf8_content.h"
#include "language/command.h"

#include <fcntl.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Line {
    std::string_view text;
    std::string_view end;
};

std::vector<Line> PlainSplit(std::string_view bytes)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        const std::size_t endSize = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
        lines.push_back({bytes.substr(start, i - start), bytes.substr(i, endSize)});
        i += endSize - 1;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back({bytes.substr(start), {}});
    return lines;
}

// utf8proc's own decoder decides validity here.
bool ValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(bytes.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        if (n <= 0 || cp < 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

bool Ascii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void CheckKnown(KnownText known, std::string_view text)
{
    if (known == KnownText::Ascii)
        Check(Ascii(text));
    if (known == KnownText::ValidUtf8)
        Check(ValidUtf8(text));
}

// Reads from memory, each read giving at most `largest` bytes (the sizes
// vary, as a pipe's do); writes append to `written`.
class MemoryFileSystem : public FileSystem {
public:
    MemoryFileSystem(std::string_view bytes, std::size_t largest) : bytes(bytes), largest(largest) {}
    ssize_t Read(int, char* buffer, std::size_t size) override
    {
        const std::size_t count = std::min({size, bytes.size(), 1 + (turn++ * 7) % largest});
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count), buffer);
        bytes.remove_prefix(count);
        return static_cast<ssize_t>(count);
    }
    ssize_t Write(int, const char* data, std::size_t size) override
    {
        written.append(data, size);
        return static_cast<ssize_t>(size);
    }
    std::string written;

private:
    std::string_view bytes;
    std::size_t largest;
    std::size_t turn = 0;
};

void CheckReader(std::string_view bytes, const std::vector<Line>& expected, std::size_t blockSize,
                 std::size_t largest, bool watch)
{
    MemoryFileSystem system(bytes, largest);
    LineReader reader(-1, system, blockSize);
    if (watch)
        reader.WatchUtf8();
    else
        reader.CheckUtf8Lines();
    std::string_view line;
    std::size_t row = 0;
    while (reader.Next(line)) {
        Check(row < expected.size());
        Check(line == expected[row].text);
        Check(reader.LineEnd() == expected[row].end);
        CheckKnown(reader.Known(line), line);
        if (reader.NotUtf8())
            Check(!ValidUtf8(bytes));
        ++row;
    }
    Check(row == expected.size());
    Check(!reader.Failed());
    if (watch)
        Check(reader.NotUtf8() == !ValidUtf8(bytes));
}

void CheckScanner(std::string_view bytes, const std::vector<Line>& expected, std::uint64_t step)
{
    LineScanner scanner(bytes.data(), bytes.size(), 0);
    std::size_t row = 0;
    std::uint64_t limit = 0;
    while (!scanner.AtEnd()) {
        limit += step;
        if (!scanner.Next(limit))
            continue;
        Check(row < expected.size());
        const std::string_view text = bytes.substr(scanner.LineStart(), scanner.LineEnd() - scanner.LineStart());
        Check(text == expected[row].text);
        const std::uint64_t next = scanner.Position();
        Check(TerminatorBefore(bytes.data(), next, scanner.LineStart()) == expected[row].end.size());
        Check(next - scanner.LineEnd() == expected[row].end.size());
        ++row;
    }
    Check(row == expected.size());
}

// The whole-file verdict over reads of any size, each read cutting the
// sequences elsewhere. The check puts the descriptor back at its start;
// /dev/null takes that seek, the reads come from memory.
void CheckWholeVerdict(std::string_view bytes, std::size_t largest)
{
    static const int seekable = open("/dev/null", O_RDONLY | O_CLOEXEC);
    MemoryFileSystem system(bytes, largest);
    bool utf8 = false;
    Check(ReadsAsUtf8(system, seekable, utf8));
    Check(utf8 == ValidUtf8(bytes));
}

// The stream transform against the lines transformed one by one, each
// followed by the end it was read with; a last line without one that comes
// out empty gets the end of the line before it (LF when it is alone). With
// a `crew`, runs of lines are shared among its threads.
void CheckStream(std::string_view bytes, const std::vector<Line>& expected, const char* commandText,
                 std::size_t blockSize, std::size_t largest, std::size_t outBlock, ForkJoinCrew* crew)
{
    Command reference;
    Check(reference.Parse(commandText));
    std::string wanted;
    std::string transformed;
    std::string_view endBefore = "\n";
    for (const Line& line : expected) {
        reference.Transform(line.text, transformed);
        wanted += transformed;
        if (!line.end.empty())
            endBefore = line.end;
        wanted += line.end.empty() && transformed.empty() ? endBefore : std::string_view(line.end);
    }
    MemoryFileSystem system(bytes, largest);
    LineReader reader(-1, system, blockSize);
    OutputBuffer output(-1, system, outBlock);
    Command command;
    Check(command.Parse(commandText));
    Check(TransformLineStream(reader, command, output, nullptr, crew) == StreamOutcome::Done);
    Check(output.Flush());
    Check(system.written == wanted);
    if (std::string_view(commandText) == "[T]")
        Check(system.written == bytes);  // byte for byte
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const std::size_t blockSize = 1 + data[0] % 64;
    const std::size_t largest = 1 + data[1] % 97;
    const std::uint64_t step = 1 + data[2] % 13;
    static const char* const commands[] = {"[T]", "[U][T]", "[L][T]", "[F][T]", "[T2-]", "[T-3-]", "[A;é]"};
    const char* const command = commands[data[3] % std::size(commands)];
    const std::size_t outBlock = 1 + data[4] % 32;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 5), size - 5);

    const std::vector<Line> expected = PlainSplit(bytes);
    CheckReader(bytes, expected, blockSize, largest, true);
    CheckReader(bytes, expected, blockSize, largest, false);
    CheckScanner(bytes, expected, step);
    CheckWholeVerdict(bytes, largest);
    CheckStream(bytes, expected, command, blockSize, largest, outBlock, nullptr);
    static ForkJoinCrew crew(2, 1 + data[0] % 5);  // pieces of a line or two
    CheckStream(bytes, expected, command, blockSize, largest, outBlock, &crew);
    return 0;
}
