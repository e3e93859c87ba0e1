/*
 * Turns the files a scan hands over, one by one, into a flat run of rows that can be looked up by
 * number. Start empties everything; Add then appends to noted, which holds the files with changes
 * or a problem, and to rows, whose entries refer to noted by index. A file before filesDone that
 * Find misses counts as looked at and unchanged.
 */
#include "processing/all_changes.h"

#include <algorithm>

void AllChanges::Start(std::size_t count)
{
    fileCount = count;
    noted.clear();
    rows.clear();
    filesDone = 0;
    totalLines = 0;
    filesWithChanges = 0;
    unreadable = 0;
    refused = 0;
    tooLong = 0;
    notListed = 0;
}

void AllChanges::Add(std::size_t file, ChangeScan::FileChanges&& changes)
{
    // Turns away repeats, files out of order and numbers beyond the scan; Find's binary search
    // rests on the rising order this keeps in noted.
    if (file >= fileCount || file < filesDone)
        return;
    filesDone = file + 1;
    using Outcome = ChangeScan::FileChanges::Outcome;
    if (changes.outcome != Outcome::Done) {
        Noted problem;
        problem.file = file;
        problem.reason = std::move(changes.reason);
        switch (changes.outcome) {
        case Outcome::Unreadable:
            problem.state = FileState::Unreadable;
            ++unreadable;
            break;
        case Outcome::TooLong:
            problem.state = FileState::TooLong;
            ++tooLong;
            break;
        default:
            problem.state = FileState::Refused;
            ++refused;
            break;
        }
        noted.push_back(std::move(problem));
        return;
    }
    if (changes.changedLines == 0)
        return;
    totalLines += changes.changedLines;
    ++filesWithChanges;
    // Unsigned, so a file must not come with more lines than it counts; 1000 changed with 200 kept
    // adds 800.
    notListed += changes.changedLines - changes.lines.size();
    Noted changed;
    changed.file = file;
    changed.changedLines = changes.changedLines;
    changed.lines = std::move(changes.lines);
    changed.firstRow = rows.size();
    // Taken before the push_back below, so it is the place the entry is about to have.
    const auto index = static_cast<std::uint32_t>(noted.size());
    rows.push_back({index, kHeading});
    for (std::size_t line = 0; line < changed.lines.size(); ++line)
        rows.push_back({index, static_cast<std::uint32_t>(line)});
    noted.push_back(std::move(changed));
}

const AllChanges::Noted* AllChanges::Find(std::size_t file) const
{
    const auto found = std::lower_bound(noted.begin(), noted.end(), file,
                                        [](const Noted& entry, std::size_t wanted) { return entry.file < wanted; });
    return found != noted.end() && found->file == file ? &*found : nullptr;
}

// `row` must be below RowCount(), which is not checked here. The line pointer leads into noted and
// is dead after the next Start.
AllChanges::Row AllChanges::RowAt(std::size_t row) const
{
    const Entry& entry = rows[row];
    const Noted& file = noted[entry.noted];
    Row shown;
    shown.file = file.file;
    if (entry.line != kHeading)
        shown.line = &file.lines[entry.line];
    return shown;
}

std::size_t AllChanges::FirstRowOf(std::size_t file) const
{
    const Noted* found = Find(file);
    // A file with a problem keeps firstRow 0, which would name the list's first heading, so its
    // zero changedLines has to rule it out.
    return found && found->changedLines > 0 && !found->lines.empty() ? found->firstRow : rows.size();
}

AllChanges::FileState AllChanges::StateOf(std::size_t file) const
{
    if (file >= filesDone)
        return FileState::Unknown;
    const Noted* found = Find(file);
    return found ? found->state : FileState::Done;
}

std::int64_t AllChanges::ChangedLines(std::size_t file) const
{
    if (file >= filesDone)
        return -1;
    const Noted* found = Find(file);
    if (!found)
        return 0;
    return found->state == FileState::Done ? static_cast<std::int64_t>(found->changedLines) : -1;
}

const std::string& AllChanges::Reason(std::size_t file) const
{
    static const std::string none;
    const Noted* found = Find(file);
    return found ? found->reason : none;
}
