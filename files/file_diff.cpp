/*
 * Runs a command over a file's lines without writing anything back, to tell what would change.
 * DiffFileLines opens the file, may stop at a binary one, and makes a first pass that looks for
 * changes. Only when there is one and the text is wanted does it rewind the same descriptor and
 * feed every line to a UnifiedDiff.
 */
#include "files/file_diff.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/binary_files.h"
#include "files/file_descriptor.h"
#include "files/folder_walk.h"
#include "files/line_changes.h"
#include "files/regular_file.h"
#include "files/unified_diff.h"

namespace {

// Smaller files are read whole in one or two reads: asking for read-ahead
// would cost a system call each, over a tree of many small files.
constexpr std::uint64_t kReadAheadWorthAsking = std::uint64_t(1) << 20;

}  // namespace

std::string DiffNameOf(const std::string& path)
{
    std::size_t from = 0;
    // The extra slashes go too, or ".//a" would turn into the absolute "/a". ".//./a/b" becomes
    // "a/b", while "../a" stays as it is.
    while (path.compare(from, 2, "./") == 0) {
        from += 2;
        while (from < path.size() && path[from] == '/')
            ++from;
    }
    return path.substr(from);
}

bool DiffFileLines(const std::string& path, const std::string& shownPath, Command& command, bool countOnly,
                   bool skipBinary, FileDiff& diff, std::string& reason)
{
    struct stat info;
    FileDescriptor file = OpenRegularFile(RealFileSystem(), AT_FDCWD, path, 0, info, reason);
    if (!file.IsOpen())
        return false;
    if (static_cast<std::uint64_t>(info.st_size) > kReadAheadWorthAsking)
        posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    diff = FileDiff();
    if (skipBinary) {
        if (!HeadLooksBinary(file.Get(), diff.binary)) {
            reason = SystemReason(errno);
            return false;
        }
        if (diff.binary)
            return true;
    }
    // Returning false ends the pass, so without countOnly changedLines stops at 1 and only says
    // that there is a change; with countOnly the pass goes on and counts them all.
    const LineVisitor count = [&diff, countOnly](const ComparedLine&) {
        ++diff.changedLines;
        return countOnly;  // the first change is enough to know that a diff follows
    };
    const CompareOutcome first = CompareLines(file.Get(), command, LinesWanted::Changed, count);
    if (first == CompareOutcome::Unreadable) {
        reason = SystemReason(errno);
        return false;
    }
    if (countOnly || diff.changedLines == 0)
        return true;
    // The first pass moved the offset of this descriptor, and the second must see the file from
    // its first line.
    if (lseek(file.Get(), 0, SEEK_SET) != 0) {
        reason = SystemReason(errno);
        return false;
    }
    UnifiedDiff unified(shownPath);
    const CompareOutcome second = CompareLines(file.Get(), command, LinesWanted::Every, [&unified](const ComparedLine& line) {
        unified.Add(line);
        return true;
    });
    if (second == CompareOutcome::Unreadable) {
        reason = SystemReason(errno);
        return false;
    }
    // Replaces the partial count of the first pass, so that number and text come from the same
    // reading.
    diff.changedLines = unified.ChangedLines();
    diff.text = unified.Finish();
    return true;
}
