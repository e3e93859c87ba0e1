#include "files/preview_lines.h"

#include <cerrno>

#include "files/regular_file.h"

void PreviewLines::Take(TextLines&& lines)
{
    mapped.reset();
    restCheck.reset();
    read = std::move(lines);
}

// What the first lines show must be what the whole file is processed as:
// one byte that breaks UTF-8 anywhere makes it Latin-1.
bool PreviewLines::LoadFirst(const std::string& path, std::size_t count, std::string& reason)
{
    Clear();
    FileDescriptor opened;
    if (!read.LoadFirst(path, count, reason, RealFileSystem(), &opened))
        return false;
    if (count > 0 && read.IsUtf8())
        restCheck = std::make_unique<BackgroundUtf8Check>(std::move(opened));
    return true;
}

bool PreviewLines::Map(const std::string& path, std::string& reason)
{
    Clear();
    auto lines = std::make_unique<MappedLines>();
    if (!lines->Open(path)) {
        // The mapping refuses what is no regular file as an invalid argument.
        reason = errno == EINVAL ? kNotARegularFile : SystemReason(errno);
        return false;
    }
    mapped = std::move(lines);
    return true;
}

void PreviewLines::Clear()
{
    mapped.reset();
    restCheck.reset();
    read.Clear();
}

std::uint64_t PreviewLines::Count() const
{
    return mapped ? mapped->Progress().lines : read.Count();
}

bool PreviewLines::CountKnown() const
{
    return !mapped || mapped->Progress().complete;
}

std::string_view PreviewLines::LineEnd(std::uint64_t number) const
{
    const std::string_view line = Line(number);
    const char* after = line.data() + line.size();
    if (number + 1 < Count())
        return std::string_view(after, static_cast<std::size_t>(Line(number + 1).data() - after));
    if (!mapped || !CountKnown() || mapped->File().Shrunk())
        return {};
    const char* end = mapped->File().Data() + mapped->File().Size();
    return std::string_view(after, static_cast<std::size_t>(end - after));
}
