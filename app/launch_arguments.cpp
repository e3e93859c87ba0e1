/*
 * Turns the arguments after the program name into one LaunchArguments value, and holds the texts
 * for help and version. Parsing is a single pass from left to right that prints nothing, so it can
 * run before the toolkit starts; the caller acts on the resulting action. A help or version option
 * or a refusal ends the pass at once, leaving later arguments unread.
 */
#include "app/launch_arguments.h"

#include "app/program_constants.h"

namespace {

// Starts from a fresh value, so files gathered before the problem are dropped.
LaunchArguments Refused(const std::string& problem)
{
    LaunchArguments refused;
    refused.action = LaunchArguments::Action::Refuse;
    refused.problem = problem;
    return refused;
}

}  // namespace

LaunchArguments ParseLaunchArguments(const std::vector<std::string>& arguments)
{
    LaunchArguments parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument counts as a file name, and testing for it first keeps argument[0]
        // meaningful. A lone "-" is a file name too.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            parsed.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            parsed.action = LaunchArguments::Action::ShowHelp;
            return parsed;
        } else if (argument == "--version") {
            parsed.action = LaunchArguments::Action::ShowVersion;
            return parsed;
        } else if (argument == "--list") {
            if (i + 1 == arguments.size() || arguments[i + 1].empty())
                return Refused("option " + argument + " needs a file with file list");
            if (!parsed.listFile.empty())
                return Refused("only one file with file list can be given");
            // The increment consumes the name, so the loop does not read it again; even "--help"
            // is taken as the list file here.
            parsed.listFile = arguments[++i];
        } else if (argument.rfind("--list=", 0) == 0 && argument.size() > 7) {
            if (!parsed.listFile.empty())
                return Refused("only one file with file list can be given");
            // The prefix has seven characters, so "--list=a.txt" leaves "a.txt"; a bare "--list="
            // fails the size test and ends as an unknown option.
            parsed.listFile = argument.substr(7);
        } else {
            return Refused("unknown option " + argument);
        }
    }
    // Tested after the loop because files and the list option can come in either order.
    if (!parsed.listFile.empty() && !parsed.files.empty())
        return Refused("give either files or --list, not both");
    return parsed;
}

std::string LaunchUsage()
{
    return "Usage: linewright [FILE...]\n"
           "       linewright --list LISTFILE\n"
           "\n"
           "Rewrites text files line by line with one command, showing every line\n"
           "before and after while the command is typed.\n"
           "\n"
           "  FILE...            open these files in the main window\n"
           "  --list LISTFILE    open the files named in LISTFILE, one path per line\n"
           "                     (relative paths count from the list's folder)\n"
           "  --                 ends the options (for a FILE starting with '-')\n"
           "  -h, --help         show this help and exit\n"
           "  --version          show the version and exit\n"
           "\n"
           "Without files the start screen asks for them. Without a graphical\n"
           "session use lnw, the same command language as a filter (man lnw).\n";
}

std::string LaunchVersion()
{
    return std::string(program::Name) + " " + program::Version + "\n";
}
