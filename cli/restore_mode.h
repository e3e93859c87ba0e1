#pragma once

#include <string>
#include <vector>

class StderrReporter;

// Puts each file's backup (FILE.bak) back over it, refusing a file without
// one; each refusal or failure on standard error, then a summary. Returns the
// exit status: 0 when every file was restored, 1 otherwise.
int RunRestore(const std::vector<std::string>& paths, StderrReporter& reporter);
