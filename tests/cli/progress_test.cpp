/*
 * Checks what lnw writes to standard error while it rewrites files. On a pseudo-terminal, which
 * OnATerminal sets up, the progress is a line that is erased before the summary. In a file, with
 * --progress, it is plain lines, and their number is held against the measured running time. In
 * both cases the summary must come last.
 */
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/run_lnw.h"

namespace {

const std::string kSummary = "lnw: 1 file rewritten, 0 unchanged.\n";

// A line end closes a line and starts no new one, so "a\n" gives one line. A last line without a
// line end is kept, since npos is cut down to the text's size.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Runs lnw with standard error on a terminal; what the terminal received.
std::string OnATerminal(const std::vector<std::string>& arguments)
{
    int terminal = -1, side = -1;
    if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const pid_t child = fork();
    if (child == 0) {
        // Only standard error goes to the terminal; standard input and output stay those of the
        // test.
        dup2(side, 2);
        close(side);
        close(terminal);
        std::vector<char*> argv = {std::getenv("LNW_BINARY")};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // The alarm outlasts execv, so a hung lnw is killed, which closes its side and ends the
        // parent's read loop.
        alarm(20 * lnwtest::kTimeoutScale);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held this side open, the read below would never report the end.
    close(side);
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;  // EIO: the other side is closed
        received.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal);
    waitpid(child, nullptr, 0);
    return received;
}

TEST(LnwProgress, OnATerminalOneLineIsRewrittenAndWipedBeforeTheSummary)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "x\n");
    std::string received = OnATerminal({"-i", "[T]!", folder / "a"});
    received.erase(std::remove(received.begin(), received.end(), '\r'), received.end());  // the terminal's own
    EXPECT_EQ(ReadBytes(folder / "a"), "x!\n");
    EXPECT_NE(received.find("\033[K1 of 1 files"), std::string::npos) << received;
    // The sequence \033[K, which clears to the end of the line, is 3 bytes long. Without this
    // check a short text would make the subtraction below wrap around.
    ASSERT_GE(received.size(), kSummary.size() + 3);
    EXPECT_EQ(received.substr(received.size() - kSummary.size() - 3), "\033[K" + kSummary) << received;
}

TEST(LnwProgress, OnRequestInAFileIsPlainLines)
{
    ScratchFolder folder;
    WriteBytes(folder / "a", "x\n");
    const auto start = std::chrono::steady_clock::now();
    const LnwRun run = RunLnw({"-i", "--progress", "[T]!", folder / "a"});
    // Measured around the whole run, so it is no shorter than lnw's own time. The bound below
    // drops the fraction: 3.7 s allows 2 + 3 = 5 progress lines.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadBytes(folder / "a"), "x!\n");
    EXPECT_EQ(run.err.find_first_of("\r\033"), std::string::npos) << run.err;
    std::vector<std::string> lines = LinesOf(run.err);
    ASSERT_GE(lines.size(), 2u) << run.err;
    EXPECT_EQ(lines.back() + "\n", kSummary);
    lines.pop_back();
    // A run still going after the first wait for its workers (a busy
    // machine's flush) writes the first figures at once, then at most one
    // line a second, then the last figures.
    EXPECT_LE(lines.size(), 2 + static_cast<std::size_t>(seconds)) << run.err << seconds << " s";
    // The file's 2 bytes count as a whole MB.
    EXPECT_EQ(lines.back().find("1 of 1 files, 1 of 1 MB, "), 0u) << run.err;
    // A match at position 1 leaves room for just one character before it, the number of files
    // done.
    for (std::size_t line = 0; line + 1 < lines.size(); ++line)
        EXPECT_EQ(lines[line].find(" of 1 files, "), 1u) << lines[line];
}

TEST(LnwProgress, InAFileAtMostOneLineASecondAndTheLastFigures)
{
    ScratchFolder folder;
    std::vector<std::string> arguments = {"-i", "-j", "1", "--progress", "[C] [T]"};
    const std::string text(8 << 20, 'x');
    for (int file = 0; file < 6; ++file) {
        arguments.push_back(folder / std::to_string(file));
        WriteBytes(arguments.back(), text + "\n");
    }
    const auto start = std::chrono::steady_clock::now();
    const LnwRun run = RunLnw(arguments);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.find_first_of("\r\033"), std::string::npos) << run.err;
    std::vector<std::string> lines = LinesOf(run.err);
    ASSERT_GE(lines.size(), 2u) << run.err;
    EXPECT_EQ(lines.back(), "lnw: 6 files rewritten, 0 unchanged.");
    lines.pop_back();
    // The first figures, one line a second, the last figures.
    EXPECT_LE(lines.size(), 2 + static_cast<std::size_t>(seconds)) << run.err << seconds << " s";
    // Six files of 8388609 bytes make 50331654 bytes, which is 50.3 MB of a million bytes each,
    // shown as 51 because a started MB counts as whole.
    EXPECT_EQ(lines.back().find("6 of 6 files, 51 of 51 MB, "), 0u) << run.err;
}

}  // namespace
