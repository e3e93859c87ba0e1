#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/scratch_folder.h"
#include "timeout_scale.h"

struct LnwRun {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    int signal = 0;   // the signal that ended it; 0 when it exited
    std::string out;
    std::string err;
};

// The built lnw (its path in LNW_BINARY) running with `arguments`, `input`
// on standard input, in the working directory `directory` when one is given,
// through the program and arguments `prefix` when given (setpriv, say), and
// with standard error closed when asked. A run that hangs is killed after
// 20 s (times the build's timeout scale) by SIGALRM (status 142).
class LnwProcess {
public:
    explicit LnwProcess(const std::vector<std::string>& arguments, const std::string& input = "",
                        const std::string& directory = "", const std::vector<std::string>& prefix = {},
                        bool closeStandardError = false)
    {
        const char* binary = std::getenv("LNW_BINARY");
        if (!binary || !*binary)
            throw std::runtime_error("LNW_BINARY is not set");
        WriteBytes(streams / "in", input);
        child = fork();
        if (child == 0)
            Exec(binary, arguments, directory, prefix, closeStandardError);
        if (child < 0)
            throw std::runtime_error("cannot run lnw");
    }
    ~LnwProcess()
    {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    LnwProcess(const LnwProcess&) = delete;
    LnwProcess& operator=(const LnwProcess&) = delete;

    pid_t Id() const { return child; }

    // Waits for the end and collects what it wrote.
    LnwRun Wait()
    {
        LnwRun run;
        int status = 0;
        if (waitpid(child, &status, 0) != child)
            throw std::runtime_error("cannot wait for lnw");
        child = -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + run.signal;
        run.out = ReadBytes(streams / "out");
        run.err = ReadBytes(streams / "err");
        return run;
    }

private:
    [[noreturn]] void Exec(const char* binary, const std::vector<std::string>& arguments,
                           const std::string& directory, const std::vector<std::string>& prefix,
                           bool closeStandardError)
    {
        dup2(open((streams / "in").c_str(), O_RDONLY), 0);
        dup2(open((streams / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open((streams / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        for (int fd = 3; fd < 64; ++fd)
            close(fd);
        if (closeStandardError)
            close(2);
        // As from a terminal, whatever the test runner ignores.
        for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            signal(number, SIG_DFL);
        if (!directory.empty() && chdir(directory.c_str()) != 0)
            _exit(127);
        alarm(20 * lnwtest::kTimeoutScale);
        std::vector<char*> argv;
        for (const std::string& word : prefix)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(const_cast<char*>(binary));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    ScratchFolder streams;
    pid_t child = -1;
};

// Runs lnw as LnwProcess does and waits for its end.
inline LnwRun RunLnw(const std::vector<std::string>& arguments, const std::string& input = "",
                     const std::string& directory = "", const std::vector<std::string>& prefix = {},
                     bool closeStandardError = false)
{
    return LnwProcess(arguments, input, directory, prefix, closeStandardError).Wait();
}
