/*
 * Turns the argument list into an Options or a one-line error text, and holds the usage, help and
 * version texts. ParseOptions has ReadArguments split options from operands, with ReadOption
 * taking one option at a time, and then gives the operands their meaning by mode. The checks come
 * after reading, since options may stand in any order and a conflict shows only when all are
 * known. Each step stops at the first error it finds. WalkRulesOf later hands the folder options
 * on to the walk.
 */
#include "cli/options.h"

#include "files/folder_walk.h"
#include "program_version.h"

// Heads both the short usage and the help.
#define LNW_SYNOPSIS                                                                      \
    "Usage: lnw [--no-keep-lines] [--bytes] [-j N] [-r] COMMAND [FILE...]\n"               \
    "       lnw -i [--no-keep-lines] [--bytes] [--delete-backups] [-j N] [--progress]\n"   \
    "              [--replace-old-backups | --skip-backed-up] [-r] COMMAND FILE...\n"     \
    "       lnw -i [--no-keep-lines] [--bytes] [--delete-backups] [-j N] [--progress]\n"   \
    "              [--replace-old-backups | --skip-backed-up] [-r] --list LISTFILE COMMAND\n" \
    "       lnw --diff [--stat] [--no-keep-lines] [--bytes] [-j N] [-r]\n"                 \
    "              COMMAND FILE...   (or --list LISTFILE COMMAND)\n"                      \
    "       lnw --files [-r] FOLDER...\n"                                                 \
    "       lnw --restore FILE...\n"                                                      \
    "Folders with -r or --files: [--include GLOB]... [--exclude GLOB]... [--hidden]\n"     \
    "       [--no-ignore] [--binary]\n"

// The synopsis is a macro so that the compiler can join it to the neighbouring literals; a const
// char* could not be joined this way. The error message goes before this text.
const char* const kUsage = LNW_SYNOPSIS "Try 'lnw --help' for more information.\n";

// Some facts here are set by code elsewhere and must change with it: the limit of 8 threads is in
// FilterThreads, the signals and their exit statuses are in InterruptFlag, and the other exit
// statuses come from the modes themselves.
const char* const kHelp =
    LNW_SYNOPSIS
    "\n"
    "Rewrites text line by line through a " LNW_PROGRAM_NAME " COMMAND, such as\n"
    "'Line [C]: [T]' or '[B;=]'.\n"
    "\n"
    "Without -i, reads each FILE in order (standard input when there is none) and\n"
    "writes every transformed line to standard output. Counters start afresh in\n"
    "each file.\n"
    "\n"
    "  -i, --in-place     rewrite each FILE in place; the old content is first moved\n"
    "                     to FILE.bak, which is kept unless --delete-backups is given\n"
    "  --list LISTFILE    with -i or --diff: the files named in LISTFILE, one per\n"
    "                     line; relative names are taken from the list's directory\n"
    "  --delete-backups   with -i: delete each backup once its file is rewritten\n"
    "  --replace-old-backups\n"
    "                     with -i: where FILE.bak is there already (kept by an\n"
    "                     earlier run), delete it first, naming each one deleted\n"
    "  --skip-backed-up   with -i: leave out every FILE whose FILE.bak is there\n"
    "                     already; without either option such a file fails\n"
    "  -j, --jobs N       with -i or --diff: N files at once (default: one per core);\n"
    "                     messages and the summary keep the order of the files;\n"
    "                     otherwise N threads share the lines of a command that\n"
    "                     only changes case, as [U][T] (default: up to 8)\n"
    "  --progress         with -i: show the progress on standard error also when it\n"
    "                     is no terminal, as a plain line about once a second (on\n"
    "                     a terminal it is shown anyway, as one line updated)\n"
    "  --diff             write what -i would change as a unified diff, which\n"
    "                     'patch -p1' and 'git apply' apply to give what -i writes;\n"
    "                     no file is touched\n"
    "  --stat             with --diff: each changed file with its number of\n"
    "                     changed lines, and the total, instead of the diff\n"
    "  -r, --recursive    a FILE (or list entry) that is a folder stands for the\n"
    "                     files in it and its subfolders; without -r a folder is\n"
    "                     refused\n"
    "  --include GLOB     take only the files that GLOB matches (repeatable); a\n"
    "                     GLOB without '/' matches a name at any depth, one with\n"
    "                     '/' a path from the folder given (.gitignore syntax)\n"
    "  --exclude GLOB     leave out the files and folders GLOB matches\n"
    "                     (repeatable; 'build/' names folders only)\n"
    "  --hidden           take names starting with '.' too (never a .git folder)\n"
    "  --no-ignore        take what .gitignore, .ignore and .git/info/exclude\n"
    "                     leave out\n"
    "  --binary           take files with a NUL byte in their first 8 KiB too\n"
    "  --files            list the files a walk of each FOLDER takes, one per line\n"
    "                     (with -r from its subfolders too)\n"
    "  --restore          put each FILE.bak back over FILE (and remove it), refusing\n"
    "                     a FILE without one\n"
    "  --no-keep-lines    a search that finds nothing gives empty text instead of\n"
    "                     the whole line\n"
    "  --bytes            take every line as 8-bit bytes; without it a line that is\n"
    "                     valid UTF-8 counts and converts Unicode characters\n"
    "  --                 ends the options; give a COMMAND or FILE that starts\n"
    "                     with '-' after it\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
    "\n"
    "Options may stand anywhere before '--'.\n"
    "\n"
    "In a folder, links to folders are not followed, folders mounted from other\n"
    "file systems are not entered, and a file reached twice is taken once.\n"
    "\n"
    "Ctrl+C (SIGINT), SIGTERM or SIGHUP during -i stops at a safe point: the files\n"
    "being rewritten are finished, the rest are left untouched, and the counts are\n"
    "shown (exit status 128 and the signal's number: 130, 143, 129). A --restore\n"
    "cut short is finished by running it again.\n"
    "\n"
    "Exit status: 0 when all went well, 1 when any file gave a warning (it could\n"
    "not be read, rewritten or its backup deleted, or was named twice) or a write\n"
    "to standard output or error failed (a closed pipe, say), 2 on a\n"
    "syntax error in COMMAND or a usage error. With --diff: 0 when nothing would\n"
    "change, 1 when something would, 2 on any problem.\n";

const char* const kVersion = "lnw " LNW_PROGRAM_VERSION "\n";

namespace {

// This serves only the form with a separate value. The "--list=" form and the error text spell the
// name out themselves, so a new name has to be put there too.
const char* const kListOption = "--list";

// Accepts 1 to 9999 in plain digits. On false, jobs may already hold 0, so the caller must give up
// then, as ReadOption does.
bool ReadJobs(const std::string& text, unsigned& jobs)
{
    // These tests come first so that std::stoul can neither throw nor overflow: "", "+4", "4x" and
    // "10000" are refused here, while "0008" passes and gives 8.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    jobs = static_cast<unsigned>(std::stoul(text));
    // Zero is refused because the rest of the program reads a jobs value of 0 as no -j given.
    return jobs > 0;
}

// Takes the option `arguments[next]` (which may take the argument after it);
// false on an unknown option.
bool ReadOption(const std::vector<std::string>& arguments, std::size_t& next, Options& options,
                std::string& error)
{
    // The reference stays on the option itself when ++next moves on to its value, so the error
    // texts below can still name the option.
    const std::string& argument = arguments[next];
    if (argument == "-h" || argument == "--help") {
        options.mode = Options::Mode::Help;
    } else if (argument == "--version") {
        // Help keeps its place when both are asked for, in either order.
        if (options.mode != Options::Mode::Help)
            options.mode = Options::Mode::Version;
    } else if (argument == "-i" || argument == "--in-place") {
        // Filter stands for no mode chosen yet, so a later -i, --diff or --files does not replace
        // an earlier choice. CheckOneMode is what refuses such a pair.
        if (options.mode == Options::Mode::Filter)
            options.mode = Options::Mode::InPlace;
    } else if (argument == "--diff" || argument == "--stat") {
        // --stat alone is enough to select the diff mode, and a --diff after it does not clear the
        // flag.
        options.stat = options.stat || argument == "--stat";
        if (options.mode == Options::Mode::Filter)
            options.mode = Options::Mode::Diff;
    } else if (argument == "--files") {
        if (options.mode == Options::Mode::Filter)
            options.mode = Options::Mode::Files;
    } else if (argument == "-r" || argument == "--recursive") {
        options.recursive = true;
    } else if (argument == "--hidden") {
        options.hidden = true;
    } else if (argument == "--no-ignore") {
        options.ignoreFiles = false;
    } else if (argument == "--binary") {
        options.binary = true;
    } else if (argument == "--include" || argument == "--exclude") {
        // Advancing next takes the value out of the loop in ReadArguments. The end is tested
        // first, so an option standing last never reads past the arguments. The value is taken as
        // it is, even with a leading '-': "--exclude --hidden" leaves out names matching
        // "--hidden".
        if (++next == arguments.size() || arguments[next].empty()) {
            error = "option " + argument + " needs a pattern";
            return false;
        }
        (argument == "--include" ? options.include : options.exclude).push_back(arguments[next]);
    } else if ((argument.compare(0, 10, "--include=") == 0 || argument.compare(0, 10, "--exclude=") == 0) &&
               argument.size() > 10) {
        (argument[2] == 'i' ? options.include : options.exclude).push_back(argument.substr(10));
    } else if (argument == "--bytes") {
        options.bytes = true;
    } else if (argument == "--no-keep-lines") {
        options.keepLines = false;
    } else if (argument == "--delete-backups") {
        options.deleteBackups = true;
    } else if (argument == "--replace-old-backups") {
        options.replaceOldBackups = true;
    } else if (argument == "--skip-backed-up") {
        options.skipBackedUp = true;
    } else if (argument == kListOption) {
        if (++next == arguments.size() || arguments[next].empty()) {
            error = "option --list needs a file name";
            return false;
        }
        // A second --list replaces the first, unlike --include and --exclude, which add up.
        options.listFile = arguments[next];
    } else if (argument == "--progress") {
        options.progress = true;
    } else if (argument == "--restore") {
        options.mode = Options::Mode::Restore;
    } else if (argument == "-j" || argument == "--jobs") {
        if (++next == arguments.size() || !ReadJobs(arguments[next], options.jobs)) {
            error = "option " + argument + " needs a number of files from 1";
            return false;
        }
    } else if ((argument.compare(0, 2, "-j") == 0 && argument.size() > 2 && argument[1] == 'j' &&
                argument.compare(0, 3, "-j=") != 0) ||
               argument.compare(0, 7, "--jobs=") == 0) {
        // The second character tells the two forms apart: "-j4" loses 2 characters and "--jobs=4"
        // loses 7, both leaving "4". A bare "--jobs=" leaves an empty text, which ReadJobs
        // refuses.
        const std::string number = argument[1] == 'j' ? argument.substr(2) : argument.substr(7);
        if (!ReadJobs(number, options.jobs)) {
            error = "option -j needs a number of files from 1";
            return false;
        }
    } else if (argument.compare(0, 7, "--list=") == 0 && argument.size() > 7) {
        options.listFile = argument.substr(7);
    } else {
        // Forms that narrowly miss a branch above end here too: "--include=", "--exclude=" or
        // "--list=" with nothing after the '=', "-j=4", and short options run together such as
        // "-ir".
        error = "unknown option " + argument;
        return false;
    }
    return true;
}

// Sorts the arguments into options and the rest, GNU style: an option may
// stand anywhere before "--", and everything after "--" is no option.
bool ReadArguments(const std::vector<std::string>& arguments, Options& options,
                   std::vector<std::string>& operands, std::string& error)
{
    bool optionsEnded = false;
    // ReadOption may move next on by one to take a value, and the loop's own step then passes that
    // value.
    for (std::size_t next = 0; next < arguments.size(); ++next) {
        const std::string& argument = arguments[next];
        if (!optionsEnded && argument == "--") {
            // The first "--" is dropped; a second one is an operand like any other. So "-j 4 -- -x
            // f" leaves the operands "-x" and "f".
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            if (!ReadOption(arguments, next, options, error))
                return false;
        } else {
            // A lone "-" lands here as well, being too short for an option. The order is kept
            // because ParseOptions takes the first operand as the COMMAND.
            operands.push_back(argument);
        }
    }
    return true;
}

// Needs options.files filled in already, since the last checks ask whether any FILE was given. The
// first conflict found is the one reported.
bool CheckCombination(const Options& options, std::string& error)
{
    const bool inPlace = options.mode == Options::Mode::InPlace;
    const bool diff = options.mode == Options::Mode::Diff;
    if (!inPlace && options.progress) {
        error = "--progress works only with -i";
        return false;
    }
    if (!inPlace && !diff && options.mode != Options::Mode::Filter && options.jobs > 0) {
        error = "-j works only with -i, with --diff or when filtering";
        return false;
    }
    if (!inPlace && options.deleteBackups) {
        error = "--delete-backups works only with -i";
        return false;
    }
    if (!inPlace && (options.replaceOldBackups || options.skipBackedUp)) {
        // The message names the option that was given, or the first of the two when both were.
        error = std::string(options.replaceOldBackups ? "--replace-old-backups" : "--skip-backed-up") +
                " works only with -i";
        return false;
    }
    // Outside -i the check above has already returned, so this is reached with both set only for
    // -i. One option deletes the old backup and the other leaves its file out, so they cannot both
    // be obeyed.
    if (options.replaceOldBackups && options.skipBackedUp) {
        error = "--replace-old-backups and --skip-backed-up exclude each other";
        return false;
    }
    if (!inPlace && !diff && !options.listFile.empty()) {
        error = "--list works only with -i or --diff";
        return false;
    }
    // A filter may go without any FILE, since it then reads standard input; the checks below are
    // for the modes that need files.
    if (!inPlace && !diff)
        return true;
    // The entries of the list replace the FILE arguments when the files are gathered, so FILEs
    // given beside a list would be dropped without a word.
    if (!options.listFile.empty() && !options.files.empty()) {
        error = "with --list, give no FILE";
        return false;
    }
    if (options.listFile.empty() && options.files.empty()) {
        error = std::string(inPlace ? "-i" : "--diff") + " needs at least one FILE";
        return false;
    }
    return true;
}

// -i, --diff, --files and --restore each ask for a mode of their own.
bool CheckOneMode(const std::vector<std::string>& arguments, std::string& error)
{
    // Works on the arguments themselves because options.mode holds a single mode and no longer
    // shows that a second one was asked for.
    std::string asked;
    for (const std::string& argument : arguments) {
        // What follows is operands, so a file named "-i" after "--" asks for no mode.
        if (argument == "--")
            break;
        std::string mode = argument == "-i" || argument == "--in-place" ? "-i"
                           : argument == "--diff" || argument == "--stat" ? "--diff"
                           : argument == "--files"                       ? "--files"
                           : argument == "--restore"                     ? "--restore"
                                                                         : "";
        // Spellings of one mode share a name, so "-i --in-place" and "--diff --stat" pass as one
        // request.
        if (mode.empty() || mode == asked)
            continue;
        // The names shown are the shared ones, not what was typed: "--in-place --stat" gives "-i
        // and --diff exclude each other".
        if (!asked.empty()) {
            error = asked + " and " + mode + " exclude each other";
            return false;
        }
        asked = mode;
    }
    return true;
}

bool CheckWalkOptions(const Options& options, std::string& error)
{
    // ignoreFiles is tested the other way round because it is on unless --no-ignore turns it off.
    const bool walkRules = !options.include.empty() || !options.exclude.empty() || options.hidden ||
                           !options.ignoreFiles || options.binary;
    // Without a walk these rules would have no effect, so they are refused rather than silently
    // ignored.
    if (walkRules && !options.recursive && options.mode != Options::Mode::Files) {
        error = "--include, --exclude, --hidden, --no-ignore and --binary work only with -r or --files";
        return false;
    }
    // Without a FILE a filter reads standard input, where there is no folder to walk. The other
    // modes are not asked here, since with --list they rightly have no FILE.
    if (options.recursive && options.mode == Options::Mode::Filter && options.files.empty()) {
        error = "-r needs at least one FILE";
        return false;
    }
    return true;
}

}  // namespace

// Writes error only when it returns false; options may then be half filled and should not be used.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error)
{
    // Starts from the defaults, so nothing the caller left in options survives.
    options = Options();
    std::vector<std::string> operands;
    if (!ReadArguments(arguments, options, operands, error))
        return false;
    // Returns before the checks so that help and version need no COMMAND and no matching options.
    // An unknown option still fails, because ReadArguments has run by then.
    if (options.mode == Options::Mode::Help || options.mode == Options::Mode::Version)
        return true;
    if (!CheckOneMode(arguments, error))
        return false;
    if (options.mode == Options::Mode::Files) {
        // There is no COMMAND in this mode, so every operand is a folder, the first included.
        options.files = operands;
        if (options.files.empty()) {
            error = "--files needs at least one FOLDER";
            return false;
        }
        return CheckWalkOptions(options, error);
    }
    if (options.mode == Options::Mode::Restore) {
        options.files = operands;
        if (options.files.empty()) {
            error = "--restore needs at least one FILE";
            return false;
        }
        return true;
    }
    if (operands.empty()) {
        error = "no COMMAND given";
        return false;
    }
    // With the arguments -i "[U][T]" a.txt b.txt, the command becomes "[U][T]" and the files a.txt
    // and b.txt.
    options.command = operands.front();
    options.files.assign(operands.begin() + 1, operands.end());
    return CheckCombination(options, error) && CheckWalkOptions(options, error);
}

// Gives a copy that the caller may alter: Gather switches binary on for its walk after noting the
// user's choice, and the options stay as they were given. A new walk option has to be copied here
// to reach the walk.
WalkRules WalkRulesOf(const Options& options)
{
    WalkRules rules;
    rules.recursive = options.recursive;
    rules.include = options.include;
    rules.exclude = options.exclude;
    rules.hidden = options.hidden;
    rules.ignoreFiles = options.ignoreFiles;
    rules.binary = options.binary;
    return rules;
}
