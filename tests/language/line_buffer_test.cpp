/*
 * Checks that a LineBuffer holds exactly the bytes added to it while it grows, and how clearing
 * and releasing differ in what they do to its capacity.
 */
#include "language/line_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pieces of every size, single bytes and runs, through many regrowths.
TEST(LineBuffer, KeepsEveryPieceInOrderWhileGrowing)
{
    LineBuffer buffer;
    std::string expected;
    for (std::size_t n = 0; n < 300; ++n) {
        // The first piece is empty, so adding nothing is covered too.
        const std::string piece(n, static_cast<char>('a' + n % 26));
        buffer.Append(piece);
        // A zero byte is ordinary content and must not end the text.
        buffer.Push('\0');
        // Every fifth round asks for zero copies.
        buffer.AppendCopies(n % 5, '-');
        expected += piece;
        expected.push_back('\0');
        expected.append(n % 5, '-');
        ASSERT_EQ(buffer.View(), expected) << "after piece " << n;
    }
    EXPECT_GE(buffer.Capacity(), buffer.Size());
}

TEST(LineBuffer, ClearKeepsTheRoomAndReleaseGivesItBack)
{
    LineBuffer buffer;
    buffer.Reserve(1000);
    buffer.Append("abc");
    buffer.Clear();
    EXPECT_EQ(buffer.Size(), 0u);
    // Clearing drops the bytes but keeps exactly the reserved room.
    EXPECT_EQ(buffer.Capacity(), 1000u);
    buffer.Append("xy");
    EXPECT_EQ(buffer.View(), "xy");
    buffer.Release();
    EXPECT_EQ(buffer.Capacity(), 0u);
    EXPECT_EQ(buffer.View(), "");
    // A released buffer can be filled again.
    buffer.Push('z');
    EXPECT_EQ(buffer.View(), "z");
}

}  // namespace
