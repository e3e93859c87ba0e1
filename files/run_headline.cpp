/*
 * Builds the sentence about a run clause by clause, each clause under its own condition on the
 * counts.
 */
#include "files/run_headline.h"

namespace {

std::string Files(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

}  // namespace

std::string RunHeadline(const RunCounts& counts)
{
    const bool clean = counts.failed == 0 && counts.untouched == 0;
    std::string text = Files(counts.rewritten) + " rewritten";
    if (clean || counts.unchanged > 0)
        text += ", " + std::to_string(counts.unchanged) + " unchanged";
    // A stopped run names its failures even when there are none: "1 file rewritten, 0 failed, 3
    // left untouched".
    if (counts.failed > 0 || counts.untouched > 0)
        text += ", " + std::to_string(counts.failed) + " failed";
    // The prefix goes before all the text so far, so this step follows the clauses above.
    if (counts.untouched > 0)
        text = "Processing was stopped: " + text + ", " + std::to_string(counts.untouched) + " left untouched";
    if (counts.leftOut > 0)
        text += ", " + std::to_string(counts.leftOut) + " left out";
    return text + ".";
}
