#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "files/preview_lines.h"
#include "files/scratch_folder.h"

namespace {

using namespace std::string_literals;

// The first lines of a file are shown as UTF-8 only when the whole file is:
// the rest is read through in the background, and a byte far below that
// breaks UTF-8 turns the file to Latin-1. Only the lines asked for are held.
TEST(PreviewLinesFirst, TheRestOfTheFileDecidesWhetherItIsUtf8)
{
    const std::string far(1 << 20, 'x');
    const struct {
        const char* name;
        std::string bytes;
        bool utf8;
    } rows[] = {
        {"UTF-8 throughout", "né\nb\n" + far + "\nça\n", true},
        {"Latin-1 far below", "né\nb\n" + far + "\ncaf\xe9\n", false},
        {"cut inside a sequence at the end", "né\nb\n" + far + "\xc3", false},
        {"Latin-1 in the first lines", "caf\xe9\nb\n" + far, false},
        {"only the lines shown", "né\nb", true},
    };
    ScratchFolder folder;
    for (const auto& row : rows) {
        WriteBytes(folder / "f.txt", row.bytes);
        PreviewLines lines;
        std::string reason;
        ASSERT_TRUE(lines.LoadFirst(folder / "f.txt", 2, reason)) << row.name;
        EXPECT_EQ(lines.Count(), 2u) << row.name;
        EXPECT_EQ(lines.Line(1), "b") << row.name;
        while (lines.CheckingRest())
            std::this_thread::yield();
        EXPECT_EQ(lines.IsUtf8(), row.utf8) << row.name;
    }
}

TEST(PreviewLinesFirst, AMissingFileSaysWhy)
{
    ScratchFolder folder;
    PreviewLines lines;
    std::string reason;
    EXPECT_FALSE(lines.LoadFirst(folder / "none.txt", 2, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(lines.CheckingRest());
}

}  // namespace
