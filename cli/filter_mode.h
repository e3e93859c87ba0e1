#pragma once

#include <string>
#include <vector>

class Command;
class ProblemReporter;

// Writes every line of each file in turn (standard input when there is none),
// transformed by `command`, to standard output; counters start afresh in each
// file. An unreadable file is reported and skipped. Returns the exit status:
// 0, or 1 when some file could not be read or the output not written (a
// standard output that was closed is refused before anything is read).
// A command that only changes the case of whole lines shares each block of
// lines among up to `threads` threads.
int RunFilter(Command& command, const std::vector<std::string>& files, ProblemReporter& reporter,
              unsigned threads = 1);
