#pragma once

class StderrReporter;
struct Options;

// Writes what `lnw -i` would change in the files the command line names as
// one unified diff on standard output (or, with --stat, each changed file
// with its number of changed lines, then the total), touching no file.
// Returns the exit status as diff does: 0 when nothing would change, 1 when
// something would, 2 when a file could not be read or the output written.
// The command text must parse.
int RunDiff(const Options& options, StderrReporter& reporter);
