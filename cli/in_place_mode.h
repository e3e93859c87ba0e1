#pragma once

#include "files/file_system.h"

class Command;
class StderrReporter;
struct Options;

// Rewrites the files named on the command line, or in the list file, in place
// exactly as the program's Start processing does, with its warnings, the list
// of failed files and the summary on standard error. Returns the exit status:
// 0 when every file was rewritten without a warning, 1 otherwise.
int RunInPlace(Command& command, const Options& options, StderrReporter& reporter,
               FileSystem& system = RealFileSystem());
