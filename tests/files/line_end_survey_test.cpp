/*
 * Checks which kind of line end a survey names and how many lines it looks at. The same bytes
 * reach PreviewLines in two ways, as text split in memory and as a mapped file, and each way has
 * its own expected answer.
 */
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "files/line_end_survey.h"
#include "files/preview_lines.h"
#include "files/scratch_folder.h"

namespace {

using namespace std::string_literals;

// The two answers differ where the last line's end matters: for "a\nb\r\n" the read lines show
// only LF, while the mapped ones show LF and CR LF and so are mixed.
const struct {
    const char* name;
    std::string bytes;
    LineEnds read;    // the lines read whole: the last line's end is not taken
    LineEnds mapped;  // mapped and all found: the last line's end counts too
} kSurveyCases[] = {
    {"LF", "a\nb\n"s, LineEnds::Lf, LineEnds::Lf},
    {"CR LF", "a\r\nb\r\n"s, LineEnds::CrLf, LineEnds::CrLf},
    {"lone CR", "a\rb\r"s, LineEnds::Cr, LineEnds::Cr},
    {"mixed", "a\r\nb\nc"s, LineEnds::Mixed, LineEnds::Mixed},
    {"mixed only at the last line", "a\nb\r\n"s, LineEnds::Lf, LineEnds::Mixed},
    {"one line with its end", "a\r\n"s, LineEnds::Unknown, LineEnds::CrLf},
    {"one line without an end", "abc"s, LineEnds::Unknown, LineEnds::Unknown},
    {"empty lines and a NUL", "\n\n\0\n"s, LineEnds::Lf, LineEnds::Lf},
    {"empty file", ""s, LineEnds::Unknown, LineEnds::Unknown},
};

TEST(LineEndSurvey, NamesTheEndsOfTheLinesKnown)
{
    ScratchFolder folder;
    for (const auto& row : kSurveyCases) {
        TextLines read;
        read.Assign(row.bytes);
        PreviewLines lines;
        lines.Take(std::move(read));
        EXPECT_EQ(SurveyLineEnds(lines, 1000), row.read) << row.name;

        const std::string path = folder / "f.txt";
        WriteBytes(path, row.bytes);
        PreviewLines mapped;
        std::string reason;
        ASSERT_TRUE(mapped.Map(path, reason)) << reason;
        // The mapped answer counts on all lines being found; asked sooner, it could depend on how
        // far the search had come.
        while (!mapped.CountKnown())  // found by a worker thread
            std::this_thread::yield();
        EXPECT_EQ(SurveyLineEnds(mapped, 1000), row.mapped) << row.name;
    }
}

TEST(LineEndSurvey, LooksAtNoMoreLinesThanTheLimit)
{
    TextLines read;
    read.Assign("a\nb\nc\r\nd\n");
    PreviewLines lines;
    lines.Take(std::move(read));
    // The first two lines end in LF; the CR LF belongs to the third, so a limit of 2 must not see
    // it and a limit of 3 must.
    EXPECT_EQ(SurveyLineEnds(lines, 2), LineEnds::Lf);
    EXPECT_EQ(SurveyLineEnds(lines, 3), LineEnds::Mixed);
}

TEST(LineEndSurvey, Names)
{
    EXPECT_STREQ(LineEndsName(LineEnds::Lf), "LF");
    EXPECT_STREQ(LineEndsName(LineEnds::CrLf), "CR LF");
    EXPECT_STREQ(LineEndsName(LineEnds::Cr), "CR");
    EXPECT_STREQ(LineEndsName(LineEnds::Mixed), "mixed");
    EXPECT_STREQ(LineEndsName(LineEnds::Unknown), "");
}

}  // namespace
