#include "language/command.h"
#include "language/counter.h"
#include "language/sub_command.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Parse, AcceptsOrRefusesEachText)
{
    struct Row {
        const char* text;
        bool valid;
    };
    static const Row rows[] = {
        {"", true},
        {"x]y;z", true},
        {"[]]", true},
        {"[[]x[]]", true},
        {"[U][L][F][n][;]", true},
        {"[T5,]", true},
        {"[T 5]", true},
        {"[T-3-]", true},
        {"[T3--2]", true},
        {"[A;x;2;]", true},
        {"[A;x;2;e]", true},
        {"[A;a[;]b]", true},
        {"[T[A[B[T2-]; ];x;3;e]1-3]", true},
        {"[C:3]", true},
        {"[C-5]", true},
        {"[C 5]", true},
        {"[C+5-2:12]", true},
        {"[Cabcdef]", true},
        {"[C:4096]", true},
        // 1: the text ends after "[" or inside an argument part
        {"[", false},
        {"abc[", false},
        {"[T", false},
        {"[T3", false},
        {"[T3-", false},
        {"[T3,2", false},
        {"[T[A;x]", false},
        {"[A;x", false},
        {"[A;x;2", false},
        {"[A;x;2;", false},
        {"[A;x;2;e", false},
        {"[A;x[]", false},
        {"[C", false},
        {"[C5", false},
        {"[C5+1", false},
        {"[C5:3", false},
        {"[U", false},
        // 2: not a command letter, or not allowed where it stands
        {"[]", false},
        {"[]x", false},
        {"[u]", false},
        {"[X]", false},
        {"[T[U]]", false},
        {"[T[C]]", false},
        {"[A[n];x]", false},
        {"[B[[]];x]", false},
        {"[T[T[T[;]]]]", false},
        // 3: a letter without arguments not followed at once by "]"
        {"[U ]", false},
        {"[Lx]", false},
        {"[[x]", false},
        {"[;;]", false},
        // 4: range numbers
        {"[T5,-3]", false},
        {"[T5-3x]", false},
        {"[T-]", false},
        {"[T,3]", false},
        {"[T--3]", false},
        {"[T3,]x]", true},
        {"[T3,2,1]", false},
        {"[Tx]", false},
        {"[T3-4-5]", false},
        // 5: search arguments
        {"[A=]", false},
        {"[A;]", false},
        {"[A;;2]", false},
        {"[A;x;]", false},
        {"[A;x;2;f]", false},
        {"[A;x;2;e;]", false},
        {"[A;x[y]", false},
        {"[A;x[U]]", false},
        {"[A;x;y]", false},
        {"[A;x;2x]", false},
        {"[B[A;x]]", false},
        // 6: counter arguments
        {"[C1:]", false},
        {"[C5+]", false},
        {"[C5+x]", false},
        {"[C5+1x]", false},
        {"[C:x]", false},
        {"[Ca1]", false},
        {"[C a]", false},
        {"[C5x]", false},
        {"[Cabcdefg]", false},
        {"[C5+0]", false},
        {"[Ca+0]", false},
        {"[Ca-1]", false},
        {"[C-]", false},
        {"[C[]", false},
        // 7: a nested sub-command fails
        {"[T[A;]]", false},
        {"[A[T3,-1];x]", false},
        // an unsigned number with a '-' sign, and a width above 4096
        {"[T1---2]", false},
        {"[A;x;-1]", false},
        {"[A;x; -1;e]", false},
        {"[C1:-3]", false},
        {"[C1:-0]", false},
        {"[T3, -2]", false},
        {"[C:4097]", false},
        {"[C:99999999999]", false},
        {"[A;x;+2]", true},
        {"[C1:+3]", true},
    };
    Command command;
    for (const Row& row : rows)
        EXPECT_EQ(command.Parse(row.text), row.valid) << "text " << row.text;
}

TEST(Parse, ResultOfEachText)
{
    Command command;

    ASSERT_TRUE(command.Parse("Line [C]: [T]"));
    const auto& subs = command.SubCommands();
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[0]->GetText(), "Line ");
    ASSERT_NE(subs[1]->GetCounter(), nullptr);
    EXPECT_EQ(subs[1]->GetCounter()->Start(), 1);
    EXPECT_EQ(subs[1]->GetCounter()->Step(), 1);
    EXPECT_EQ(subs[1]->GetWidth(), 0u);
    EXPECT_EQ(subs[2]->GetText(), ": ");
    const SubCommand::RangeFields& whole = subs[3]->GetRange();
    EXPECT_TRUE(whole.firstFromStart);
    EXPECT_FALSE(whole.secondFromStart);
    EXPECT_TRUE(whole.secondIsEnd);
    EXPECT_EQ(whole.first, 1u);
    EXPECT_EQ(whole.second, 1u);
    EXPECT_EQ(command.CounterIndices(), std::vector<unsigned>{1});

    ASSERT_TRUE(command.Parse("[U][B;=][n]=[A;=]"));
    ASSERT_EQ(command.SubCommands().size(), 5u);
    const SubCommand::Kind kinds[] = {SubCommand::UpperCase, SubCommand::Search, SubCommand::NormalCase,
                                      SubCommand::Literal, SubCommand::Search};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(command.SubCommands()[i]->GetKind(), kinds[i]) << "sub-command " << i;
    EXPECT_FALSE(command.SubCommands()[1]->GetSearch().takeAfter);
    EXPECT_TRUE(command.SubCommands()[4]->GetSearch().takeAfter);
    EXPECT_TRUE(command.CounterIndices().empty());

    ASSERT_TRUE(command.Parse("[T-2--3]"));
    const SubCommand::RangeFields& fromEnd = command.SubCommands()[0]->GetRange();
    EXPECT_FALSE(fromEnd.firstFromStart);
    EXPECT_FALSE(fromEnd.secondFromStart);
    EXPECT_TRUE(fromEnd.secondIsEnd);
    EXPECT_EQ(fromEnd.first, 2u);
    EXPECT_EQ(fromEnd.second, 3u);

    ASSERT_TRUE(command.Parse("[T3,2]"));
    EXPECT_FALSE(command.SubCommands()[0]->GetRange().secondIsEnd);
    EXPECT_EQ(command.SubCommands()[0]->GetRange().second, 2u);

    ASSERT_TRUE(command.Parse("[A;a[;]b;7;e]"));
    const SubCommand::SearchFields& search = command.SubCommands()[0]->GetSearch();
    EXPECT_EQ(search.pattern, "a;b");
    EXPECT_EQ(search.occurrence, 7u);
    EXPECT_FALSE(search.forward);
    EXPECT_EQ(command.SubCommands()[0]->Inner(), nullptr);

    ASSERT_TRUE(command.Parse("[T[A;=]1-3]"));
    const SubCommand* inner = command.SubCommands()[0]->Inner();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetKind(), SubCommand::Search);
    EXPECT_EQ(inner->GetSearch().pattern, "=");

    ASSERT_TRUE(command.Parse("[C10-2:4]"));
    EXPECT_EQ(command.SubCommands()[0]->GetCounter()->Start(), 10);
    EXPECT_EQ(command.SubCommands()[0]->GetCounter()->Step(), -2);
    EXPECT_EQ(command.SubCommands()[0]->GetWidth(), 4u);

    ASSERT_TRUE(command.Parse("[Caa+2]"));
    EXPECT_FALSE(command.SubCommands()[0]->GetCounter()->IsNumeric());
    EXPECT_EQ(command.SubCommands()[0]->GetCounter()->Start(), 27);
    EXPECT_EQ(command.SubCommands()[0]->GetCounter()->Step(), 2);

    ASSERT_TRUE(command.Parse("[C99999999999][C-99999999999+99999999999]"));
    EXPECT_EQ(command.SubCommands()[0]->GetCounter()->Start(), 2147483647);
    EXPECT_EQ(command.SubCommands()[1]->GetCounter()->Start(), -2147483647 - 1);
    EXPECT_EQ(command.SubCommands()[1]->GetCounter()->Step(), 2147483647);

    ASSERT_TRUE(command.Parse("[C]x[C]"));
    EXPECT_EQ(command.CounterIndices(), (std::vector<unsigned>{0, 2}));
}

TEST(Parse, FailureLeavesNothingBehind)
{
    Command command;
    ASSERT_TRUE(command.Parse("[C][T]"));
    EXPECT_FALSE(command.Parse("[C]x[T"));
    EXPECT_TRUE(command.SubCommands().empty());
    EXPECT_TRUE(command.CounterIndices().empty());
    ASSERT_TRUE(command.Parse("[T2]"));
    std::string output = "old";
    command.Transform("abc", output);
    EXPECT_EQ(output, "b");
}

} // namespace
