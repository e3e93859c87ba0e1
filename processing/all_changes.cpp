#include "processing/all_changes.h"

void AllChanges::Start(std::size_t count)
{
    files.assign(count, FileEntry());
    rows.clear();
    filesDone = 0;
    totalLines = 0;
    filesWithChanges = 0;
    unreadable = 0;
    refused = 0;
    notListed = 0;
}

void AllChanges::Add(std::size_t file, ChangeScan::FileChanges&& changes)
{
    if (file >= files.size())
        return;
    FileEntry& entry = files[file];
    ++filesDone;
    using Outcome = ChangeScan::FileChanges::Outcome;
    if (changes.outcome == Outcome::Unreadable || changes.outcome == Outcome::Refused) {
        entry.state = changes.outcome == Outcome::Unreadable ? FileState::Unreadable : FileState::Refused;
        entry.reason = std::move(changes.reason);
        ++(changes.outcome == Outcome::Unreadable ? unreadable : refused);
        return;
    }
    entry.state = FileState::Done;
    entry.changedLines = changes.changedLines;
    if (changes.changedLines == 0)
        return;
    totalLines += changes.changedLines;
    ++filesWithChanges;
    notListed += changes.changedLines - changes.lines.size();
    entry.lines = std::move(changes.lines);
    entry.firstRow = rows.size();
    rows.push_back({static_cast<std::uint32_t>(file), kHeading});
    for (std::size_t line = 0; line < entry.lines.size(); ++line)
        rows.push_back({static_cast<std::uint32_t>(file), static_cast<std::uint32_t>(line)});
}

AllChanges::Row AllChanges::RowAt(std::size_t row) const
{
    const Entry& entry = rows[row];
    Row shown;
    shown.file = entry.file;
    if (entry.line != kHeading)
        shown.line = &files[entry.file].lines[entry.line];
    return shown;
}

std::size_t AllChanges::FirstRowOf(std::size_t file) const
{
    return file < files.size() && files[file].changedLines > 0 && !files[file].lines.empty() ? files[file].firstRow
                                                                                            : rows.size();
}

std::int64_t AllChanges::ChangedLines(std::size_t file) const
{
    if (file >= files.size() || files[file].state != FileState::Done)
        return -1;
    return static_cast<std::int64_t>(files[file].changedLines);
}
