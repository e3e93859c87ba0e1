/*
 * Runs commands over small scratch files and checks which lines the comparison hands on, with
 * which rows, texts, line ends and outcome. Two entries are driven: CompareLines on an open
 * descriptor with a parsed command, and CompareFileLines on a path, where a CommandChoice is told
 * whether the file is UTF-8 and gives the command or declines. The visitors copy what they are
 * shown into vectors, which are then compared with the expected rows. The last test asks for
 * changed lines only and for every line, and expects the same changes from both.
 */
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_descriptor.h"
#include "files/in_place_rewrite.h"
#include "files/line_changes.h"
#include "files/scratch_folder.h"
#include "language/command.h"

namespace {

// An owned copy of one ComparedLine, so that it stays valid after the visitor returns. The
// equality lets whole vectors be compared in one expectation.
struct Seen {
    std::uint64_t row;
    std::string before, after, end;
    bool operator==(const Seen& other) const
    {
        return row == other.row && before == other.before && after == other.after && end == other.end;
    }
};

// Each call has its own folder, file and Command. The visitor returns true throughout, so the
// comparison has to run to the end of the file and report Done.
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
    // Rows count from 0 over all lines, not only those handed on: "b" has no "=", stays as it is
    // and is left out, yet "c=3" is still row 2. A last line without an end comes with an empty
    // one.
    EXPECT_EQ(Compare("a=1\r\nb\rc=3", "[B;=]", LinesWanted::Changed),
              (std::vector<Seen>{{0, "a=1", "a", "\r\n"}, {2, "c=3", "c", ""}}));
    EXPECT_EQ(Compare("x\ny\n", "[T]", LinesWanted::Changed), std::vector<Seen>{});
    EXPECT_EQ(Compare("x\ny\n", "[C]", LinesWanted::Every),
              (std::vector<Seen>{{0, "x", "1", "\n"}, {1, "y", "2", "\n"}}));
}

TEST(LineChanges, CountersStartAfreshInEachComparison)
{
    // An unchanged line still moves the counter on: "1" becomes "1" and is not handed on, then "5"
    // becomes "2" as row 1.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(Compare("1\n5\n", "[C]", LinesWanted::Changed), (std::vector<Seen>{{1, "5", "2", "\n"}}));
}

// Gives the same command for each UTF-8 file and declines others by returning null with a reason.
// It holds only a reference, so the Command must outlive it.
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
    // The first line is plain ASCII and would change to "OK"; only the second holds a byte that is
    // not UTF-8. A choice made before the whole file was checked would hand on that first line.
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
    // Still the one line from the UTF-8 file: neither the refused file nor the absent one reached
    // the visitor.
    EXPECT_EQ(after.size(), 1u);
}

// A caller that holds each line whole may refuse lines past a length: the
// lines before such a line are handed on, then the comparison stops.
TEST(LineChanges, ALineLongerThanTheLimitStopsTheComparison)
{
    constexpr std::size_t kLimit = std::size_t(1) << 20;
    ScratchFolder folder;
    WriteBytes(folder / "short", "a\n" + std::string(kLimit / 2, 'x') + "\n");
    WriteBytes(folder / "long", "a\n" + std::string(4 * kLimit, 'x') + "\nb\n");
    Command command;
    // This command puts "<" and ">" around each line, so every line counts as changed and a row
    // absent from the list was not handed on.
    ASSERT_TRUE(command.Parse("<[T]>"));
    Fixed choice(command);
    for (const char* name : {"short", "long"}) {
        std::string reason;
        std::vector<std::uint64_t> rows;
        const CompareOutcome outcome = CompareFileLines(
            folder / name, choice, LinesWanted::Changed,
            [&](const ComparedLine& line) {
                rows.push_back(line.row);
                return true;
            },
            reason, nullptr, kLimit);
        if (std::string(name) == "short") {
            EXPECT_EQ(outcome, CompareOutcome::Done);
            EXPECT_EQ(rows, (std::vector<std::uint64_t>{0, 1}));
        } else {
            EXPECT_EQ(outcome, CompareOutcome::TooLong);
            // Row 0 comes before the long line and is kept; the long line and the "b" after it are
            // not handed on.
            EXPECT_EQ(rows, (std::vector<std::uint64_t>{0}));
            EXPECT_EQ(reason, "A line is longer than 1 MiB: too long to preview; processing rewrites it as any "
                              "other line.");
        }
    }
}

// The changed lines, found both ways: as CompareLines hands them on, and
// from every line, kept where it changed.
void ExpectChangedLinesAsEveryLineTells(const std::string& bytes, const std::string& commandText, off_t from,
                                        std::size_t expected)
{
    ScratchFolder folder;
    WriteBytes(folder / "f", bytes);
    Command command;
    ASSERT_TRUE(command.Parse(commandText));
    // Each pass opens the file anew and moves to the starting offset first, because the comparison
    // begins where the descriptor stands.
    const auto collect = [&](LinesWanted wanted) {
        FileDescriptor file(open((folder / "f").c_str(), O_RDONLY));
        EXPECT_EQ(lseek(file.Get(), from, SEEK_SET), from);
        std::vector<Seen> seen;
        EXPECT_EQ(CompareLines(file.Get(), command, wanted,
                               [&](const ComparedLine& line) {
                                   if (line.Changed())
                                       seen.push_back(Seen{line.row, std::string(line.before),
                                                           std::string(line.after), std::string(line.end)});
                                   return true;
                               }),
                  CompareOutcome::Done);
        return seen;
    };
    const std::vector<Seen> changed = collect(LinesWanted::Changed);
    // Agreement alone would also hold if both passes found nothing, so the number of changes is
    // checked as well.
    EXPECT_EQ(changed, collect(LinesWanted::Every)) << commandText;
    EXPECT_EQ(changed.size(), expected) << commandText;
}

TEST(LineChanges, AFileWithoutTheSearchedTextHasNoChangedLine)
{
    const std::string text = "Linus Torvalds";
    // Where a block of the search ends, and the text across that end.
    const std::size_t blockEnd = std::size_t(1) << 18;
    // 262139 bytes come before the name, with a line end after every 63 letters. The name's first
    // five bytes, "Linus", fill the block up to 262144 and the other nine lie in the next, so a
    // search that looked at each block alone would miss it.
    std::string across(blockEnd - 5, 'x');
    for (std::size_t at = 63; at < across.size(); at += 64)
        across[at] = '\n';
    across += text + "\r\nlast";
    struct Row {
        std::string bytes;
        std::string command;
        off_t from;
        std::size_t changed;
    };
    // A name broken by a CR is no match, and starting at offset 1 cuts off its first letter, so
    // neither changes a line. Two names on two lines give two changes, the last one without a line
    // end.
    const Row rows[] = {
        {"", "[B;" + text + "]", 0, 0},
        {"no name here\nLinus\rTorvalds\r\n", "[B;" + text + "]", 0, 0},
        {"by " + text, "[U][A;" + text + "]", 0, 1},
        {"\r\r" + text + "\r", "[B;" + text + "]", 0, 1},
        {text + "\n" + text, "[A;" + text + "]", 0, 2},
        {text + "\nrest\n", "[B;" + text + "]", 1, 0},
        {across, "[B;" + text + "]", 0, 1},
        {across, "[B;zz]", 0, 0},
    };
    for (const Row& row : rows)
        ExpectChangedLinesAsEveryLineTells(row.bytes, row.command, row.from, row.changed);
}

}  // namespace
