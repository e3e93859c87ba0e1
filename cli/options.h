#pragma once

#include <string>
#include <vector>

struct WalkRules;

// What the command line of lnw asks for.
struct Options {
    enum class Mode { Filter, InPlace, Diff, Files, Restore, Help, Version };

    Mode mode = Mode::Filter;
    bool keepLines = true;
    bool deleteBackups = false;
    // With -i, for files whose backup name is taken already (by a backup an
    // earlier run kept): delete those old backups first, or leave the files out.
    bool replaceOldBackups = false;
    bool skipBackedUp = false;
    bool bytes = false;  // --bytes: every line as 8-bit bytes
    unsigned jobs = 0;      // -j N: files rewritten at once; 0 for as many as cores
    bool progress = false;  // --progress: show it also when standard error is no terminal
    bool stat = false;      // --stat: per-file counts instead of the diff
    std::string listFile;  // --list LISTFILE; empty otherwise
    // -r and the rules of the walk through folders.
    bool recursive = false;
    std::vector<std::string> include;
    std::vector<std::string> exclude;
    bool hidden = false;
    bool ignoreFiles = true;
    bool binary = false;
    std::string command;
    std::vector<std::string> files;
};

// Reads the arguments (without the program name). Options may stand
// anywhere before "--", which ends them, so that a command or file name may
// start with "-". False with `error` set on a usage error.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error);

extern const char* const kUsage;
extern const char* const kHelp;
extern const char* const kVersion;

// The walk through folders that the options ask for.
WalkRules WalkRulesOf(const Options& options);
