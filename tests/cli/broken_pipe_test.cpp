#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/run_lnw.h"

namespace {

// The shell gives lnw a pipe whose reader has already quit (as `lnw ... |
// head -n1` once head has its line), on standard output and, when asked,
// on standard error too; every write to it fails with EPIPE.
const char* const kOutputToAGonePipe = "exec 3> >(:); wait $!; exec \"$@\" >&3";
const char* const kBothToAGonePipe = "exec 3> >(:); wait $!; exec \"$@\" >&3 2>&3";

// A write to a pipe nobody reads is an error of that write, never the end of
// lnw by SIGPIPE: a run in place rewrites every file whole all the same.
TEST(LnwBrokenPipe, AWriteToAGonePipeFailsTheRunAndKillsNothing)
{
    const std::string error = "lnw: Error when writing to standard output: Broken pipe.\n";
    const struct {
        const char* name;
        std::vector<std::string> arguments;  // "%" stands for the folder
        const char* shell;
        int status;
        std::string err;  // of a run whose standard error is open
    } rows[] = {
        {"filter", {"[T]", "%/f1"}, kOutputToAGonePipe, 1, error},
        {"help", {"--help"}, kOutputToAGonePipe, 1, error},
        {"files", {"--files", "%"}, kOutputToAGonePipe, 1, error},
        {"diff", {"--diff", "[U][T]", "%/f1"}, kOutputToAGonePipe, 2, error},
        {"in place, messages into the pipe", {"-i", "-j", "2", "[U][T]", "%/nosuch1", "%/f1", "%/nosuch2", "%/f2", "%/f3"},
         kBothToAGonePipe, 1, ""},
        {"in place, the summary into the pipe", {"-i", "-j", "2", "[U][T]", "%/f1", "%/f2", "%/f3"}, kBothToAGonePipe, 1,
         ""},
    };
    for (const auto& row : rows) {
        ScratchFolder folder;
        const std::vector<std::string> names = {"f1", "f2", "f3"};
        for (const std::string& name : names)
            WriteBytes(folder / name, std::string(200000, 'a') + "\n" + name + "\n");
        std::vector<std::string> arguments;
        for (std::string argument : row.arguments) {
            if (argument[0] == '%')
                argument.replace(0, 1, folder.Path());
            arguments.push_back(argument);
        }
        const LnwRun run = RunLnw(arguments, "", "", {"/bin/bash", "-c", row.shell, "bash"});
        EXPECT_EQ(run.signal, 0) << row.name;
        EXPECT_EQ(run.status, row.status) << row.name;
        if (row.shell == kOutputToAGonePipe) {
            EXPECT_EQ(run.err, row.err) << row.name;
        }
        const bool inPlace = row.arguments[0] == "-i";
        for (const std::string& name : names) {
            const std::string old = std::string(200000, 'a') + "\n" + name + "\n";
            std::string upper = old;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_TRUE(ReadBytes(folder / name) == (inPlace ? upper : old)) << row.name << ": " << name;
            EXPECT_EQ(Exists(folder / name + ".bak"), inPlace) << row.name << ": " << name;
            if (inPlace) {
                EXPECT_TRUE(ReadBytes(folder / name + ".bak") == old) << row.name << ": " << name;
            }
        }
    }
}

}  // namespace
