#include "files/mapped_lines.h"

#include <new>
#include <vector>

#include "files/line_scanner.h"

namespace {

// How far the worker searches between two looks at the stop flag and at holes.
constexpr std::uint64_t kChunk = std::uint64_t(1) << 20;
// How much it scans between two publications of what it found.
constexpr std::uint64_t kPublishEvery = std::uint64_t(8) << 20;

}  // namespace

bool MappedLines::Open(const std::string& path, std::uint64_t lineLimit)
{
    Close();
    if (!file.Open(path))
        return false;
    index.reset(new SparseLineIndex);
    limit = lineLimit;
    stop = false;
    worker = std::thread(&MappedLines::Scan, this);
    return true;
}

void MappedLines::Close()
{
    stop = true;
    if (worker.joinable())
        worker.join();
    index.reset();
    file.Close();
    cursorValid = false;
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

void MappedLines::Scan()
{
    LineScanner scanner(file.Data(), file.Size(), 0);
    std::vector<SparseLineIndex::Checkpoint> pending;
    SparseLineIndex::Checkpoint last{0, 0};
    SparseLineIndex::Progress published;
    std::uint64_t lines = 0;
    std::uint64_t released = 0;
    try {
        for (;;) {
            const bool done = scanner.AtEnd() || lines >= limit;
            if (done || scanner.SearchedTo() - published.scannedTo >= kPublishEvery ||
                (published.lines == 0 && lines > 0)) {
                published = {lines, scanner.SearchedTo(), done};
                index->Publish(pending, published);
                pending.clear();
                file.Release(released, scanner.SearchedTo());
                released = scanner.SearchedTo();
            }
            if (done || stop)
                return;
            // A hole holds no line end: the search jumps over it.
            const std::uint64_t dataAt = file.DataFrom(scanner.SearchedTo());
            if (dataAt > scanner.SearchedTo()) {
                scanner.SkipTo(dataAt);
                continue;
            }
            const std::uint64_t chunkEnd = scanner.SearchedTo() + kChunk;
            while (lines < limit && !scanner.AtEnd() && scanner.Next(chunkEnd)) {
                ++lines;
                if (!scanner.AtEnd() && SparseLineIndex::Keeps(last, lines, scanner.Position())) {
                    last = {lines, scanner.Position()};
                    pending.push_back(last);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // The index ends where it got to: the lines found so far stay readable.
        published.complete = true;
        index->Publish({}, published);
    }
}

std::string_view MappedLines::Line(std::uint64_t number)
{
    SparseLineIndex::Checkpoint before, after;
    bool hasAfter = false;
    index->Around(number, before, after, hasAfter);
    std::uint64_t line = before.line;
    std::uint64_t start = before.start;
    if (cursorValid && cursorLine <= number && cursorLine > line) {
        line = cursorLine;
        start = cursorStart;
    }
    const char* data = file.Data();
    LineScanner scanner(data, file.Size(), start);
    for (; line < number; ++line)
        scanner.NextLine();
    start = scanner.Position();

    std::uint64_t next;
    const SparseLineIndex::Progress progress = index->Snapshot();
    if (hasAfter && after.line == number + 1) {
        next = after.start;
    } else if (number + 1 == progress.lines && progress.scannedTo == file.Size()) {
        next = file.Size();  // the last line: no need to look through it
    } else {
        scanner.NextLine();
        next = scanner.Position();
    }
    cursorValid = true;
    cursorLine = number + 1;
    cursorStart = next;
    const std::uint64_t end = next - TerminatorBefore(data, next, start);
    return std::string_view(data + start, static_cast<std::size_t>(end - start));
}
