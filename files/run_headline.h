#pragma once

#include <cstddef>
#include <string>

// What became of the files of one processing run.
struct RunCounts {
    std::size_t rewritten = 0;
    // Done, but the command left every line as it was.
    std::size_t unchanged = 0;
    std::size_t failed = 0;
    // Never started: the run was stopped first.
    std::size_t untouched = 0;
    // Left out before the run, as asked, since their backup name was taken.
    std::size_t leftOut = 0;
};

// One sentence that says what the run did, counting only what happened:
// "3 files rewritten, 0 unchanged." after a clean run (both always named),
// "2 files rewritten, 5 failed." after failures (unchanged only when some
// were), and "Processing was stopped: 1 file rewritten, 1 failed, 14 left
// untouched." after a run stopped before its end; files left out before the
// run are named last ("..., 2 left out.").
std::string RunHeadline(const RunCounts& counts);
