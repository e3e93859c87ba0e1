#pragma once

#include <string>
#include <vector>

// What the command line of linewright asks for.
struct LaunchArguments {
    enum class Action { Start, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Start;
    std::vector<std::string> files;  // FILE... as given
    std::string listFile;            // --list LISTFILE as given; empty when absent
    std::string problem;             // why the command line was refused
};

// Reads the arguments after the program name. "--" ends the options, so a
// file named "--help" can still be opened.
LaunchArguments ParseLaunchArguments(const std::vector<std::string>& arguments);

// The exit status after a command line that was refused.
constexpr int kUsageExitStatus = 2;

// The texts of --help and --version, each ending in a newline.
std::string LaunchUsage();
std::string LaunchVersion();
