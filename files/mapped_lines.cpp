#include "files/mapped_lines.h"

#include <algorithm>
#include <new>

#include "language/utf8_text.h"

namespace {

// How far a step searches: between two looks at the stop flag and at holes.
constexpr std::uint64_t kChunk = std::uint64_t(1) << 20;
// How much the worker scans between two publications of what it found, and
// how far a reader goes on between two releases of the pages it has passed.
constexpr std::uint64_t kPublishEvery = std::uint64_t(8) << 20;
constexpr std::uint64_t kReleaseEvery = kPublishEvery;

}  // namespace

// The first chunk is searched before Open returns: a small file is complete
// at once, and a large one shows its first rows without waiting for a thread.
bool MappedLines::Open(const std::string& path, std::uint64_t lineLimit)
{
    Close();
    if (!file.Open(path))
        return false;
    index.reset(new SparseLineIndex);
    limit = lineLimit;
    stop = false;
    utf8 = true;
    auto scan = std::make_unique<Scan>(file);
    while (Step(*scan) && scan->published.scannedTo < kChunk) {
    }
    if (!scan->published.complete)
        worker = std::thread(&MappedLines::RunWorker, this, std::move(scan));
    return true;
}

void MappedLines::Close()
{
    stop = true;
    if (worker.joinable())
        worker.join();
    index.reset();
    file.Close();
    cursor.reset();
    releasedTo = 0;
    rewritten = false;
}

SparseLineIndex::Progress MappedLines::Progress() const
{
    return index ? index->Snapshot() : SparseLineIndex::Progress{0, 0, true};
}

void MappedLines::WaitUntilComplete() const
{
    if (index)
        index->WaitUntilComplete();
}

void MappedLines::RunWorker(std::unique_ptr<Scan> scan)
{
    while (!stop && Step(*scan)) {
    }
}

bool MappedLines::Step(Scan& scan)
{
    try {
        LineScanner& scanner = scan.scanner;
        const bool done = scanner.AtEnd() || scan.lines >= limit;
        if (done || scanner.SearchedTo() - scan.published.scannedTo >= kPublishEvery ||
            scan.published.scannedTo < kChunk) {
            CheckUtf8(scan, false);
            scan.published = {scan.lines, scanner.SearchedTo(), done};
            index->Publish(scan.pending, scan.published);
            scan.pending.clear();
            file.Release(scan.released, scanner.SearchedTo());
            scan.released = scanner.SearchedTo();
        }
        if (done)
            return false;
        // A hole holds no line end: the search jumps over it.
        const std::uint64_t dataAt = file.DataFrom(scanner.SearchedTo());
        if (dataAt > scanner.SearchedTo()) {
            CheckUtf8(scan, true);
            scan.checkedUtf8To = dataAt;
            scanner.SkipTo(dataAt);
        } else {
            FindLines(scan);
        }
        return true;
    } catch (const std::bad_alloc&) {
        // The index ends where it got to: the lines found so far stay readable.
        scan.published.complete = true;
        index->Publish({}, scan.published);
        return false;
    }
}

void MappedLines::FindLines(Scan& scan)
{
    LineScanner& scanner = scan.scanner;
    const std::uint64_t chunkEnd = scanner.SearchedTo() + kChunk;
    while (scan.lines < limit && !scanner.AtEnd() && scanner.Next(chunkEnd)) {
        ++scan.lines;
        if (!scanner.AtEnd() && SparseLineIndex::Keeps(scan.last, scan.lines, scanner.Position())) {
            scan.last = {scan.lines, scanner.Position()};
            scan.pending.push_back(scan.last);
        }
    }
}

// The bytes searched since the last check, but for a sequence that bytes
// not yet searched may complete. Before a hole nothing is left unfinished:
// the hole reads as NUL bytes, which complete no sequence and are valid.
void MappedLines::CheckUtf8(Scan& scan, bool beforeHole)
{
    if (!utf8)
        return;
    const std::uint64_t searched = scan.scanner.SearchedTo();
    const std::string_view fresh(file.Data() + scan.checkedUtf8To,
                                 static_cast<std::size_t>(searched - scan.checkedUtf8To));
    const std::size_t tail = beforeHole || searched == file.Size() ? 0 : UnfinishedUtf8Tail(fresh);
    if (!IsValidUtf8(fresh.substr(0, fresh.size() - tail)))
        utf8 = false;
    scan.checkedUtf8To = searched - tail;
}

// Reading on in order needs no look at the index until the next line kept
// there: a line that is not followed by one is shorter than a mebibyte.
std::string_view MappedLines::Line(std::uint64_t number) const
{
    const char* data = file.Data();
    if (cursor && number == cursorLine && number + 1 < nextKept.line) {
        const std::uint64_t start = cursor->Position();
        cursor->NextLine();
        return LineBetween(number, start, cursor->Position());
    }
    SparseLineIndex::Checkpoint before, after;
    bool hasAfter = false;
    index->Around(number, before, after, hasAfter);
    nextKept = hasAfter ? after : SparseLineIndex::Checkpoint{0, 0};
    std::uint64_t line = before.line;
    std::uint64_t start = before.start;
    if (cursor && cursorLine <= number && cursorLine > line) {
        line = cursorLine;
        start = cursor->Position();
    }
    LineScanner scanner(data, file.Size(), start);
    for (; line < number; ++line)
        scanner.NextLine();
    start = scanner.Position();

    const SparseLineIndex::Progress progress = index->Snapshot();
    if (hasAfter && after.line == number + 1 && StartsLineAfter(after.start, start)) {
        cursor.emplace(data, file.Size(), after.start);
    } else if (number + 1 == progress.lines && progress.scannedTo == file.Size()) {
        cursor.emplace(data, file.Size(), file.Size());  // the last line: no need to look through it
    } else {
        scanner.NextLine();
        cursor = scanner;
    }
    return LineBetween(number, start, cursor->Position());
}

// The index holds the starts the scan found. Where the bytes no longer end
// a line just before one of them, the file was written since.
bool MappedLines::StartsLineAfter(std::uint64_t kept, std::uint64_t start) const
{
    if (kept > start && kept <= file.Size() && TerminatorBefore(file.Data(), kept, start) > 0)
        return true;
    rewritten = true;
    return false;
}

// Every line lies inside the mapping, whatever the file became meanwhile.
std::string_view MappedLines::LineBetween(std::uint64_t number, std::uint64_t start, std::uint64_t next) const
{
    cursorLine = number + 1;
    const std::uint64_t size = file.Size();
    if (start > size || next > size || next < start) {
        rewritten = true;
        start = std::min(start, size);
        next = std::min(std::max(next, start), size);
    }
    const std::uint64_t end = next - TerminatorBefore(file.Data(), next, start);
    return std::string_view(file.Data() + start, static_cast<std::size_t>(end - start));
}

bool MappedLines::Stale() const
{
    return rewritten || file.Changed();
}

void MappedLines::ReleaseBefore(std::string_view line) const
{
    const std::uint64_t offset = static_cast<std::uint64_t>(line.data() - file.Data());
    if (offset < releasedTo + kReleaseEvery)
        return;
    file.Release(releasedTo, offset);
    releasedTo = offset;
}
