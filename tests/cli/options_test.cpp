#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/options.h"

namespace {

TEST(ParseOptions, TakesOptionsAnywhereBeforeTheDoubleDash)
{
    using Mode = Options::Mode;
    const struct {
        std::vector<std::string> arguments;
        Mode mode;
        std::string command;
        std::vector<std::string> files;
        std::string listFile;
        bool deleteBackups;
    } rows[] = {
        {{"-i", "[T]", "a", "b"}, Mode::InPlace, "[T]", {"a", "b"}, "", false},
        {{"[T]", "a", "-i", "b", "--delete-backups"}, Mode::InPlace, "[T]", {"a", "b"}, "", true},
        {{"-i", "[U][T]", "--list", "files.lst"}, Mode::InPlace, "[U][T]", {}, "files.lst", false},
        {{"[T]", "--list=l", "-i"}, Mode::InPlace, "[T]", {}, "l", false},
        {{"-i", "--", "-[T]", "-i", "--list"}, Mode::InPlace, "-[T]", {"-i", "--list"}, "", false},
        {{"[T]", "-", "--", "--"}, Mode::Filter, "[T]", {"-", "--"}, "", false},
    };
    for (const auto& row : rows) {
        Options options;
        std::string error;
        ASSERT_TRUE(ParseOptions(row.arguments, options, error)) << testing::PrintToString(row.arguments) << error;
        EXPECT_EQ(options.mode, row.mode);
        EXPECT_EQ(options.command, row.command);
        EXPECT_EQ(options.files, row.files);
        EXPECT_EQ(options.listFile, row.listFile);
        EXPECT_EQ(options.deleteBackups, row.deleteBackups);
    }
}

}  // namespace
