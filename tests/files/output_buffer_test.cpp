/*
 * Sends lines through an OutputBuffer to a real file and compares the bytes read back, with blocks
 * from one byte to a mebibyte. Lines go in whole by AppendLine, or are composed in Block and
 * closed by EndLine. What is still pending goes out at Flush, which also tells whether writing
 * failed, so Flush comes before the descriptor is reset.
 */
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "files/file_descriptor.h"
#include "files/output_buffer.h"
#include "files/scratch_folder.h"

namespace {

TEST(OutputBuffer, WritesEveryLineWithANewlineWhateverItsLength)
{
    ScratchFolder folder;
    // With its newline, abc exactly fills a block of 4 and the seven x a block of 8, while the
    // twenty y overrun both.
    const std::string lines[] = {"", "abc", std::string(7, 'x'), "de", std::string(20, 'y'), "\0z"};
    std::string expected;
    for (const std::string& line : lines)
        expected += line + "\n";

    for (std::size_t blockSize : {1, 4, 8, 1 << 20}) {
        FileDescriptor file(open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        OutputBuffer output(file.Get(), RealFileSystem(), blockSize);
        for (const std::string& line : lines)
            output.AppendLine(line);
        ASSERT_TRUE(output.Flush());
        file.Reset();
        EXPECT_EQ(ReadBytes(folder / "out"), expected) << "block size " << blockSize;
    }
}

// Lines composed in the block itself, some far longer than a block, and
// text written through between them.
TEST(OutputBuffer, LinesComposedInTheBlockGoOutWhole)
{
    ScratchFolder folder;
    const std::string pieces[] = {"", "ab", std::string(9, 'x'), "", std::string(3000, 'y'), "z"};
    std::string expected;
    for (const std::string& piece : pieces)
        expected += piece + "-" + piece + "\n" + "run\n";

    for (std::size_t blockSize : {1, 4, 16, 1 << 20}) {
        FileDescriptor file(open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        OutputBuffer output(file.Get(), RealFileSystem(), blockSize);
        for (const std::string& piece : pieces) {
            output.Block().Append(piece);
            output.Block().Append("-");
            output.Block().Append(piece);
            output.EndLine();
            // With a block size of 1 this means that the block is empty after each EndLine.
            EXPECT_LT(output.Block().Size(), blockSize) << "a full block waits for nothing";
            output.WriteThrough("run\n");  // after what is pending
        }
        ASSERT_TRUE(output.Flush());
        file.Reset();
        EXPECT_EQ(ReadBytes(folder / "out"), expected) << "block size " << blockSize;
    }
}

TEST(OutputBuffer, AFailedWriteStaysFailed)
{
    ScratchFolder folder;
    WriteBytes(folder / "in", "x");
    // The kernel refuses writes to a descriptor opened O_RDONLY, so the failure is a real one. The
    // later g fits into the block, yet Flush must still report failure.
    FileDescriptor readOnly(open((folder / "in").c_str(), O_RDONLY));
    OutputBuffer output(readOnly.Get(), RealFileSystem(), 4);
    output.AppendLine("abcdef");  // longer than a block: written at once
    EXPECT_TRUE(output.Failed());
    output.AppendLine("g");
    EXPECT_FALSE(output.Flush());
    EXPECT_EQ(ReadBytes(folder / "in"), "x");
}

}  // namespace
