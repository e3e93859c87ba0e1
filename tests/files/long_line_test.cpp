#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_descriptor.h"
#include "files/line_by_line.h"
#include "files/line_reader.h"
#include "files/line_stream_transform.h"
#include "files/output_buffer.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

using namespace std::string_literals;

// Reads give at most `piece` bytes, as a pipe that a slow writer fills does.
class TrickleFileSystem : public FileSystem {
public:
    explicit TrickleFileSystem(std::size_t piece) : piece(piece) {}
    ssize_t Read(int fd, char* buffer, std::size_t size) override
    {
        return FileSystem::Read(fd, buffer, std::min(size, piece));
    }

private:
    std::size_t piece;
};

// A line of `size` bytes or more: ASCII, two-, three- and four-byte
// characters in turn, so that the reads and blocks end inside every kind of
// sequence, with "=" now and then.
std::string LongLine(std::size_t size)
{
    const std::string parts[] = {"abc ", "é", "Ω", "語", "😀", "=", "ß", "Дом", "x"};
    std::string line;
    for (std::size_t i = 0; line.size() < size; ++i)
        line += parts[i % std::size(parts)] + parts[(i * 7) % std::size(parts)];
    return line;
}

// `bytes` through `command` as a stream: read in pieces of `piece` bytes
// into blocks of `blockSize`, written through an output block of `outBlock`.
std::string StreamThrough(const std::string& bytes, const std::string& commandText, std::size_t piece,
                          std::size_t blockSize, std::size_t outBlock, bool& notUtf8, bool watch = false)
{
    ScratchFolder folder;
    WriteBytes(folder / "in", bytes);
    FileDescriptor in(open((folder / "in").c_str(), O_RDONLY));
    FileDescriptor out(open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    TrickleFileSystem trickle(piece);
    LineReader reader(in.Get(), trickle, blockSize);
    if (watch)
        reader.WatchUtf8();
    OutputBuffer output(out.Get(), RealFileSystem(), outBlock);
    Command command;
    EXPECT_TRUE(command.Parse(commandText));
    const StreamOutcome outcome = TransformLineStream(reader, command, output);
    EXPECT_TRUE(output.Flush());
    notUtf8 = outcome == StreamOutcome::NotUtf8;
    out.Reset();
    return ReadBytes(folder / "out");
}

// Lines many times longer than the reader's block and the output block,
// read in small pieces, come out as the same lines transformed whole: the
// checks for ASCII and UTF-8 go on from piece to piece, long pieces of a
// line are written from where they lie, and case conversion goes in parts.
TEST(LongLines, ComeOutAsWholeLinesDoWhateverPiecesTheyAreReadIn)
{
    const std::string utf8 = LongLine(70000);
    const std::string ascii(50001, 'q');
    const std::string notUtf8 = LongLine(30000) + "\xff" + LongLine(100);
    const std::vector<std::string> lines = {utf8, "short é", ascii, notUtf8, "", utf8 + "A"};
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\n";
    for (const char* command : {"[T]", "[U][T]", "[L][T]", "[F][T]", "[T-5-]", "[T3-40000]", "[A;=]",
                                "[B;=;1;e]", "<[U][T2-]>", "[F][A;=;3]"}) {
        for (std::size_t piece : {1000, 4093}) {
            bool sawNotUtf8 = false;
            const std::string out = StreamThrough(bytes, command, piece, 4096, 8192, sawNotUtf8);
            EXPECT_TRUE(out == LineByLine(lines, command)) << command << ", pieces of " << piece;
            EXPECT_FALSE(sawNotUtf8);
        }
    }
}

// Runs of lines converted in place stop at a mapping of another length
// (ı, ſ and the Kelvin sign shrink, ɐ and ȿ grow) and go on composed in the
// block: the same lines as one by one, wherever the blocks end.
TEST(LongLines, RunsConvertedInPlaceGoOnPastMappingsOfAnotherLength)
{
    const std::vector<std::string> lines = {"élève ıx ſ", "Москва", "東京 \u212a Kelvin", "ɐȿ ΑΘΗΝΑ",
                                            "plain", LongLine(9000) + "ı" + LongLine(3000)};
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\n";
    for (const char* command : {"[U][T]", "[L][T]"}) {
        for (std::size_t blockSize : {64, 4096}) {
            bool sawNotUtf8 = false;
            const std::string out = StreamThrough(bytes, command, 1 << 16, blockSize, 8192, sawNotUtf8);
            EXPECT_TRUE(out == LineByLine(lines, command)) << command << ", blocks of " << blockSize;
        }
    }
}

// A valid long line cut by the reads inside every kind of sequence is not
// taken for anything else; one byte that is not UTF-8 after many pieces is found.
TEST(LongLines, TellUtf8ByBlocksReadInSmallPieces)
{
    for (std::size_t piece : {1, 7, 1000, 65536}) {
        const std::size_t size = piece == 1 ? 20000 : 200000;
        const std::string valid = LongLine(size) + "\n";
        bool notUtf8 = true;
        EXPECT_EQ(StreamThrough(valid, "[T]", piece, 1024, 4096, notUtf8, true), valid) << piece;
        EXPECT_FALSE(notUtf8) << "pieces of " << piece;
        for (const std::string& bad : {"\xff"s, "\xe8\xaa"s, "\xed\xa0\x80"s, "\xc0\xaf"s}) {
            StreamThrough(LongLine(size) + bad + "\n", "[T]", piece, 1024, 4096, notUtf8, true);
            EXPECT_TRUE(notUtf8) << "pieces of " << piece;
        }
    }
}

}  // namespace
