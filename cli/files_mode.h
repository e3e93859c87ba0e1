#pragma once

class StderrReporter;
struct Options;

// Writes the files that the walk of each FOLDER takes (with -r from its
// subfolders too), one per line, in path order. Returns the exit status: 0,
// or 1 when a folder could not be read or the output not written.
int RunFileListing(const Options& options, StderrReporter& reporter);
