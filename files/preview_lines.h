#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/background_utf8_check.h"
#include "files/mapped_lines.h"
#include "files/text_lines.h"

// The lines a preview shows: the first lines of a file, read whole, or all
// of them, mapped and found in the background as MappedLines does. Either
// way nothing more is held than is shown.
class PreviewLines {
public:
    // The lines read, as they are.
    void Take(TextLines&& read);
    // Reads the first `count` lines of the file at `path`; false, with
    // `reason`, when it cannot be read. When they are valid UTF-8, the rest
    // of the file is read through in the background (see IsUtf8).
    bool LoadFirst(const std::string& path, std::size_t count, std::string& reason);
    // Maps the file at `path`; false, with `reason`, when it cannot be read.
    bool Map(const std::string& path, std::string& reason);
    void Clear();

    // The lines found so far, and whether that is all of them.
    std::uint64_t Count() const;
    bool CountKnown() const;
    // Line `number`, below Count(), without its end; valid until Clear.
    std::string_view Line(std::uint64_t number) const
    {
        return mapped ? mapped->Line(number) : read.Line(static_cast<std::size_t>(number));
    }
    // The end of line `number` as the file holds it ("\n", "\r\n" or "\r"),
    // where that is known: before a line that was found, or at the end of a
    // mapped file whose lines are all found. Empty otherwise, and after a
    // last line without one.
    std::string_view LineEnd(std::uint64_t number) const;
    // The pages of the lines before `line` leave memory (mapped files only).
    void ReleaseBefore(std::string_view line) const
    {
        if (mapped)
            mapped->ReleaseBefore(line);
    }

    // Whether the file is shown as UTF-8 rather than Latin-1: no byte of the
    // file looked at so far breaks UTF-8 (the lines read, and as far as it
    // has come, the background reading of the rest of the file or mapping).
    bool IsUtf8() const
    {
        return mapped ? mapped->Utf8SoFar() : read.IsUtf8() && !(restCheck && restCheck->FoundNotUtf8());
    }
    // The rest of the file beyond the first lines is still being read through.
    bool CheckingRest() const { return restCheck && !restCheck->Done(); }

    // All lines were mapped rather than the first ones read.
    bool IsMapped() const { return mapped != nullptr; }
    // The mapped file has been cut shorter or written since: what is shown
    // may no longer be what it holds (see MappedLines::Stale). Lines read
    // whole stay as they were read.
    bool Stale() const { return mapped && mapped->Stale(); }

private:
    TextLines read;
    std::unique_ptr<MappedLines> mapped;
    // A file of which the first lines were read: whether all of it is UTF-8.
    std::unique_ptr<BackgroundUtf8Check> restCheck;
};
