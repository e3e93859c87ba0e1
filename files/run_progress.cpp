/*
 * Measures a run by bytes: the constructor records each old file's size and identity, Finished
 * adds a unit's recorded size, and Now adds what the running units have written so far. The totals
 * are atomics, so Finished needs no lock; ProgressText turns the figures into a line of text.
 */
#include "files/run_progress.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "files/file_identity.h"

namespace {

// A regular file's identity and size; none for anything else.
struct stat Regular(const std::string& path)
{
    struct stat info {};
    // The zeroed result has size 0, so a path that is missing or no regular file adds nothing to
    // the totals.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return info;
}

std::string Megabytes(std::uint64_t bytes)
{
    // Rounds up, so that 1 byte shows as 1 MB and only 0 bytes as 0.
    return std::to_string((bytes + 999999) / 1000000);
}

}  // namespace

RunProgress::RunProgress(const std::vector<std::string>& paths)
    : paths(paths), finished(new std::atomic<bool>[paths.size()]), start(std::chrono::steady_clock::now())
{
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const struct stat info = Regular(paths[index]);
        sizes.push_back(static_cast<std::uint64_t>(info.st_size));
        identities.push_back(IdentityOf(info));
        total += sizes.back();
        finished[index] = false;
    }
}

void RunProgress::Finished(std::size_t index)
{
    // The flag is set before the bytes are added, while Now reads the bytes before the flags: a
    // unit already in bytesDone is thus not counted again as running. Call this once per unit, as
    // a second call would add its size again.
    finished[index] = true;
    bytesDone += sizes[index];
    ++filesDone;
}

RunProgress::Figures RunProgress::Now(const std::vector<std::size_t>& running) const
{
    Figures figures;
    figures.filesTotal = paths.size();
    figures.filesDone = filesDone;
    figures.bytesTotal = total;
    figures.bytesDone = bytesDone;
    for (std::size_t index : running) {
        if (finished[index])
            continue;
        // The new file under the old name grows as it is written; until the
        // old file is moved aside, the name still holds that one.
        const struct stat info = Regular(paths[index]);
        // Capped at the old size, so that a new file that grows larger cannot push bytesDone past
        // the total and make the subtraction below wrap.
        if (IdentityOf(info) != identities[index])
            figures.bytesDone += std::min(static_cast<std::uint64_t>(info.st_size), sizes[index]);
        if (figures.current.empty())
            figures.current = paths[index];
    }
    figures.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Assumes the speed so far holds: 200 of 1000 MB in 10 s leaves 10 * 800 / 200 = 40 s. Before
    // the first byte or second it stays at -1, which ProgressText leaves out.
    if (figures.bytesDone > 0 && figures.elapsed >= 1)
        figures.remaining = figures.elapsed * static_cast<double>(total - figures.bytesDone) /
                            static_cast<double>(figures.bytesDone);
    return figures;
}

std::string DurationText(double seconds)
{
    // Rounded before it is split, so that 59.6 gives 1:00 and not 0:60.
    const long whole = std::lround(std::max(0.0, seconds));
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::string ProgressText(const RunProgress::Figures& figures)
{
    std::string text = std::to_string(figures.filesDone) + " of " + std::to_string(figures.filesTotal) +
                       " files, " + Megabytes(figures.bytesDone) + " of " + Megabytes(figures.bytesTotal) +
                       " MB, " + DurationText(figures.elapsed) + " elapsed";
    if (figures.remaining >= 0)
        text += ", " + DurationText(figures.remaining) + " left";
    if (!figures.current.empty())
        text += ": " + figures.current;
    return text;
}
