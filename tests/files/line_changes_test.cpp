#include <fcntl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_descriptor.h"
#include "files/in_place_rewrite.h"
#include "files/line_changes.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

struct Seen {
    std::uint64_t row;
    std::string before, after, end;
    bool operator==(const Seen& other) const
    {
        return row == other.row && before == other.before && after == other.after && end == other.end;
    }
};

std::vector<Seen> Compare(const std::string& bytes, const std::string& commandText, LinesWanted wanted)
{
    ScratchFolder folder;
    WriteBytes(folder / "f", bytes);
    Command command;
    EXPECT_TRUE(command.Parse(commandText));
    FileDescriptor file(open((folder / "f").c_str(), O_RDONLY));
    std::vector<Seen> seen;
    EXPECT_EQ(CompareLines(file.Get(), command, wanted,
                           [&](const ComparedLine& line) {
                               seen.push_back(Seen{line.row, std::string(line.before), std::string(line.after),
                                                   std::string(line.end)});
                               return true;
                           }),
              CompareOutcome::Done);
    return seen;
}

TEST(LineChanges, ChangedLinesComeWithTheirRowAndLineEnd)
{
    EXPECT_EQ(Compare("a=1\r\nb\rc=3", "[B;=]", LinesWanted::Changed),
              (std::vector<Seen>{{0, "a=1", "a", "\r\n"}, {2, "c=3", "c", ""}}));
    EXPECT_EQ(Compare("x\ny\n", "[T]", LinesWanted::Changed), std::vector<Seen>{});
    EXPECT_EQ(Compare("x\ny\n", "[C]", LinesWanted::Every),
              (std::vector<Seen>{{0, "x", "1", "\n"}, {1, "y", "2", "\n"}}));
}

TEST(LineChanges, CountersStartAfreshInEachComparison)
{
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(Compare("1\n5\n", "[C]", LinesWanted::Changed), (std::vector<Seen>{{1, "5", "2", "\n"}}));
}

class Fixed : public CommandChoice {
public:
    explicit Fixed(Command& command) : command(command) {}
    Command* For(bool fileIsUtf8, std::string& refusal) override
    {
        if (!fileIsUtf8)
            refusal = "not UTF-8";
        return fileIsUtf8 ? &command : nullptr;
    }
    Command& command;
};

TEST(LineChanges, TheChoiceSeesWhetherTheWholeFileIsUtf8)
{
    ScratchFolder folder;
    WriteBytes(folder / "utf8", "caf\xC3\xA9\n");
    WriteBytes(folder / "latin1", "ok\ncaf\xE9\n");
    Command command;
    ASSERT_TRUE(command.Parse("[U][T]"));
    Fixed choice(command);
    std::string reason;
    std::vector<std::string> after;
    const LineVisitor keep = [&](const ComparedLine& line) {
        after.emplace_back(line.after);
        return true;
    };
    EXPECT_EQ(CompareFileLines(folder / "utf8", choice, LinesWanted::Changed, keep, reason), CompareOutcome::Done);
    EXPECT_EQ(after, std::vector<std::string>{"CAF\xC3\x89"});
    EXPECT_EQ(CompareFileLines(folder / "latin1", choice, LinesWanted::Changed, keep, reason),
              CompareOutcome::Refused);
    EXPECT_EQ(reason, "not UTF-8");
    EXPECT_EQ(CompareFileLines(folder / "none", choice, LinesWanted::Changed, keep, reason),
              CompareOutcome::Unreadable);
    EXPECT_EQ(after.size(), 1u);
}

}  // namespace
