/*
 * Checks how command lines become Options, and that the documentation keeps up with the help text.
 * The first test calls ParseOptions directly on a table of argument lists. The second takes the
 * options listed in kHelp, apart from --help and --version, and looks for each in three usages:
 * the help's own, the man page's synopsis and the HTML manual's, the last two read from the source
 * tree.
 */
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/options.h"
#include "files/scratch_folder.h"

namespace {

TEST(ParseOptions, TakesOptionsAnywhereBeforeTheDoubleDash)
{
    using Mode = Options::Mode;
    // The first word that is neither an option nor an option's value is the command, later ones
    // are files. In the last row the first -- ends the options, so the second is a file name.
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

// Each option that the help explains, in the usage of --help, in the man
// page's synopsis and in the manual's usage.
TEST(LnwHelp, EveryOptionStandsInEveryUsage)
{
    const char* source = std::getenv("LNW_SOURCE_DIR");
    if (!source || !*source)
        source = LNW_DEFAULT_SOURCE_DIR;
    std::string man = ReadBytes(std::string(source) + "/manual/man/lnw.1");
    man = man.substr(0, man.find(".SH DESCRIPTION"));
    // The man source writes hyphens as \-, so \-\-restore has to become --restore before it can be
    // found.
    man = std::regex_replace(man, std::regex(R"(\\-)"), "-");
    std::string manual = ReadBytes(std::string(source) + "/manual/output/lnw.html");
    manual = manual.substr(0, manual.find("</pre>"));
    const std::string help = kHelp;
    const std::string usage = help.substr(0, help.find("\n\n"));
    ASSERT_NE(man.find("--restore"), std::string::npos);
    ASSERT_NE(manual.find("--restore"), std::string::npos);

    const std::string* const usages[] = {&usage, &man, &manual};
    // For a line of two spaces and "-j, --jobs", group 1 is "-j, " and group 2 is "--jobs";
    // without a short form group 1 is empty.
    const std::regex listed(R"(\n  (-[a-z], )?(--[a-z-]+))");
    int options = 0;
    for (std::sregex_iterator match(help.begin(), help.end(), listed), end; match != end; ++match) {
        const std::string shortForm = (*match)[1].length() ? (*match)[1].str().substr(0, 2) : "";
        const std::string longForm = (*match)[2];
        if (longForm == "--help" || longForm == "--version")
            continue;
        ++options;
        for (const std::string* text : usages) {
            // The short form counts only with a space or a line end after it, so that -j doesn't
            // match the start of a longer word.
            const bool named = text->find(longForm) != std::string::npos ||
                               (!shortForm.empty() && (text->find(shortForm + " ") != std::string::npos ||
                                                     text->find(shortForm + "\n") != std::string::npos));
            EXPECT_TRUE(named) << longForm << " is missing in:\n" << *text;
        }
    }
    // Fails too when the pattern no longer fits the help's layout, which would let the loop pass
    // with nothing checked. The number has to change with each option added or removed.
    EXPECT_EQ(options, 19);
}

}  // namespace
