#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/case_run_converter.h"
#include "files/file_descriptor.h"
#include "files/fork_join_crew.h"
#include "files/line_by_line.h"
#include "files/output_buffer.h"
#include "files/scratch_folder.h"

namespace {

using Text = CaseRunConverter::Text;

// Lines whose conversions keep their lengths, and lines with code points
// whose mappings do not (ı, ſ, ȿ, ⓐ, U+0345 to start a line), a four-byte
// letter with case, final sigma, CJK, lines that start with no letter.
const std::vector<std::string> kUtf8Lines = {
    "élève=Zürich ǅungla 12abc", "", "ΟΔΟΣ ψυχή ſtraße", "İstanbul ırmak", "ȿ and ⓐ then more words",
    "\xcd\x85" "after ypogegrammeni", "𐐨𐐩 desert 日本語 한국어", "1st 2nd-place x_y", "ABC DEF", "  lead",
    "привет мир Ленинград",
};
// Lines that are no UTF-8, to go by 8-bit rules among the others.
const std::vector<std::string> kBadLines = {"caf\xe9 au lait", "cut short \xc3", "élan \xff\xfe abc"};

std::vector<std::string> Mix(const std::vector<std::string>& lines, std::size_t count)
{
    std::vector<std::string> mixed;
    for (std::size_t i = 0; i < count; ++i)
        mixed.push_back(lines[(i * 3 + i / 7) % lines.size()]);
    return mixed;
}

std::string Converted(const std::vector<std::string>& lines, CaseMode mode, Text text, ForkJoinCrew* crew)
{
    std::string run;
    for (const std::string& line : lines)
        run += line + "\n";
    ScratchFolder folder;
    FileDescriptor file(open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    OutputBuffer output(file.Get(), RealFileSystem(), 64);
    output.Block().Append("before\n");  // pending output goes out first
    CaseRunConverter converter(mode, crew);
    converter.ConvertAndWrite(run.data(), run.size(), text, output);
    EXPECT_TRUE(output.Flush());
    file.Reset();
    return ReadBytes(folder / "out");
}

// Whatever the pieces, a run comes out as its lines do one by one.
TEST(CaseRunConverter, GivesWhatTheLinesGiveOneByOne)
{
    struct Row {
        const char* command;
        CaseMode mode;
    };
    const Row rows[] = {{"[U][T]", CaseMode::Upper}, {"[L][T]", CaseMode::Lower},
                        {"[F][T]", CaseMode::Capitalized}};
    std::vector<std::string> mixed = kUtf8Lines;
    mixed.insert(mixed.end(), kBadLines.begin(), kBadLines.end());
    ForkJoinCrew crew(3, 1);
    for (const Row& row : rows) {
        for (std::size_t count : {1u, 5u, 40u, 333u}) {
            const std::vector<std::string> valid = Mix(kUtf8Lines, count);
            const std::vector<std::string> any = Mix(mixed, count);
            for (ForkJoinCrew* shared : {static_cast<ForkJoinCrew*>(nullptr), &crew}) {
                const std::string where = std::string(row.command) + ", " + std::to_string(count) + " lines" +
                                          (shared ? ", shared" : "");
                EXPECT_EQ(Converted(valid, row.mode, Text::Utf8, shared),
                          "before\n" + LineByLine(valid, row.command, Characters::Utf8WhereValid))
                    << where;
                EXPECT_EQ(Converted(any, row.mode, Text::Utf8WhereValid, shared),
                          "before\n" + LineByLine(any, row.command, Characters::Utf8WhereValid))
                    << where;
                EXPECT_EQ(Converted(any, row.mode, Text::Bytes, shared),
                          "before\n" + LineByLine(any, row.command, Characters::Bytes))
                    << where;
            }
        }
    }
}

}  // namespace
