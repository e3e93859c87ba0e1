/*
 * Keeps one page's file lines beside the text a command makes of them, and words both columns row
 * by row on request. A row number becomes a file line through the window, or through the list of
 * changed lines when rows are filtered. ShowTransformation parses the command and starts the count
 * of changes; NewRow and Changes then read their line from a small cache of transformed blocks.
 * Whatever replaces the lines or the command clears that cache. Grow has to be called again while
 * lines are still being found, since the rows follow the window's line count.
 */
#include "processing/example_preview.h"

#include <algorithm>

#include "processing/byte_text.h"
#include "processing/file_commands.h"
#include "processing/preview_wording.h"
#include "processing/previewed_line.h"
#include "processing/row_text.h"

void ExamplePreview::TakeExample(PreviewLines&& taken)
{
    // The count was started on `lines`, so it stops before they are replaced.
    changeCount.Stop();
    blocks.clear();
    lines = std::move(taken);
    window.SetLineCount(lines.Count());
    window.ToStart();
    shownAsUtf8 = lines.IsUtf8();
    holdsExample = true;
}

void ExamplePreview::LetGoOfExample(bool keepShowing)
{
    holdsExample = false;
    if (keepShowing)
        return;
    lines.Clear();
    window.SetLineCount(0);
    ShowOldOnly();
}

ExamplePreview::Growth ExamplePreview::Grow()
{
    Growth growth;
    const std::uint64_t found = lines.Count();
    if (found != window.LineCount()) {
        window.SetLineCount(found);
        growth.lines = true;
    }
    if (lines.IsUtf8() != shownAsUtf8) {
        shownAsUtf8 = lines.IsUtf8();
        growth.encoding = true;
        // The command's bytes depend on the encoding, so a transformation or refusal is worked out
        // again. The other states hold no transformed text.
        if (newContent == NewContent::Transformed || newContent == NewContent::Refused)
            ShowTransformation(shownText, shownKeepLine, shownCharacters);
    }
    return growth;
}

std::size_t ExamplePreview::ShowLine(std::uint64_t line)
{
    if (FiltersRows()) {
        const std::vector<std::uint64_t>& changed = changeCount.ChangedLines();
        const auto place = std::lower_bound(changed.begin(), changed.end(), line);
        const std::size_t row = static_cast<std::size_t>(place - changed.begin());
        return row < changed.size() || row == 0 ? row : row - 1;
    }
    return static_cast<std::size_t>(window.Show(line));
}

// The lines counted so far were not kept: they are counted again.
void ExamplePreview::ShowChangedOnly(bool on)
{
    if (on == changedOnly)
        return;
    changedOnly = on;
    changeCount.KeepChangedLines(on, window.RowLimit());
    // Switching the filter off needs no new transformation: blocks are keyed by file line, not by
    // row, so they still fit.
    if (on && newContent == NewContent::Transformed)
        ShowTransformation(shownText, shownKeepLine, shownCharacters);
}

void ExamplePreview::ShowOldOnly()
{
    blocks.clear();
    changeCount.Stop();
    newContent = NewContent::Nothing;
}

void ExamplePreview::ShowTransformation(const std::string& text, bool keepLineIfNoMatch, Characters characters)
{
    blocks.clear();
    // Grow and ShowChangedOnly pass `shownText` itself as `text`, so it must not be cleared before
    // this assignment.
    shownText = text;
    shownKeepLine = keepLineIfNoMatch;
    shownCharacters = characters;
    shownAsUtf8 = lines.IsUtf8();
    rowCommand.SetKeepLineIfNoMatch(keepLineIfNoMatch);
    std::string bytes = text;
    if (!shownAsUtf8) {
        wxString missing;
        // The command arrives as UTF-8 but must match the file's single bytes: é, C3 A9 in the
        // command, has to become E9.
        if (!Latin1Bytes(wxString::FromUTF8(text.data(), text.size()), bytes, missing)) {
            refusal = Latin1RefusalText(missing);
            refusalNote = Latin1RefusalNote(missing);
            newContent = NewContent::Refused;
            changeCount.Stop();
            return;
        }
        // `shownCharacters` keeps what the caller asked for; only this run is switched to bytes.
        characters = Characters::Bytes;
    }
    rowCommand.SetCharacters(characters);
    newContent = rowCommand.Parse(bytes) ? NewContent::Transformed : NewContent::SyntaxError;
    if (newContent == NewContent::Transformed)
        changeCount.Start(lines, bytes, keepLineIfNoMatch, characters);
    else
        changeCount.Stop();
}

RowText ExamplePreview::Shown(std::string_view bytes) const
{
    return shownAsUtf8 ? ShownLine(bytes) : ShownLatin1Line(bytes);
}

void ExamplePreview::ShowSyntaxError()
{
    blocks.clear();
    changeCount.Stop();
    newContent = NewContent::SyntaxError;
}

RowText ExamplePreview::OldRow(std::size_t row) const
{
    return HasRow(row) ? Shown(lines.Line(LineOfRow(row))) : RowText();
}

RowText ExamplePreview::NewRow(std::size_t row) const
{
    if (!HasRow(row))
        return RowText();
    switch (newContent) {
    case NewContent::Nothing:
        return RowText();
    case NewContent::SyntaxError:
        return row == 0 ? ShownText(wxString("Syntax error")) : RowText();
    case NewContent::Refused:
        return row == 0 ? ShownText(refusalNote) : RowText();
    case NewContent::Transformed:
        break;
    }
    return TransformedLine(LineOfRow(row)).text;
}

const char* ExamplePreview::EncodingName() const
{
    if (!lines.IsUtf8())
        return "Latin-1";
    return shownCharacters == Characters::Bytes ? "bytes" : "UTF-8";
}

bool ExamplePreview::Detail(std::size_t row, LineDetail& detail) const
{
    if (!HasRow(row))
        return false;
    detail.line = LineOfRow(row);
    const std::string_view bytes = lines.Line(detail.line);
    detail.oldBytes.assign(bytes.data(), bytes.size());
    detail.utf8 = shownAsUtf8;
    // A line too long to preview still gives its old bytes, with `transformed` false and
    // `newBytes` empty.
    detail.transformed = newContent == NewContent::Transformed && IsPreviewed(bytes);
    detail.newBytes.clear();
    if (detail.transformed) {
        // The rows' blocks place the counters again before each use.
        rowCommand.PlaceCountersAtRow(static_cast<std::size_t>(detail.line));
        rowCommand.Transform(bytes, detail.newBytes);
    }
    return true;
}

bool ExamplePreview::Changes(std::size_t row) const
{
    return newContent == NewContent::Transformed && HasRow(row) &&
           TransformedLine(LineOfRow(row)).changes;
}

const ExamplePreview::NewRowText& ExamplePreview::TransformedLine(std::uint64_t line) const
{
    const std::size_t place = static_cast<std::size_t>(line % kBlockLines);
    return TransformedBlock(line / kBlockLines, place + 1)[place];
}

// Lines are transformed a block at a time: counters placed once at the
// block's first line, then advanced by each Transform exactly as a file's
// run does. A block holds the lines found when it was made; the changed
// lines are counted as they are found, ahead of the rows' window, so a
// block that lacks a line asked for is made again.
const std::vector<ExamplePreview::NewRowText>& ExamplePreview::TransformedBlock(std::uint64_t block,
                                                                               std::size_t needed) const
{
    auto found = blocks.find(block);
    if (found != blocks.end() && found->second.size() >= needed)
        return found->second;
    if (found != blocks.end())
        blocks.erase(found);
    // The cache is emptied whole at 16 blocks. References returned earlier die here, so callers
    // take what they need from one before asking for another line.
    if (blocks.size() >= kCachedBlocks)
        blocks.clear();

    const std::uint64_t first = block * kBlockLines;
    const std::uint64_t end = std::min(first + kBlockLines, lines.Count());
    std::vector<NewRowText> texts;
    texts.reserve(static_cast<std::size_t>(end - first));
    std::string output;
    rowCommand.PlaceCountersAtRow(static_cast<std::size_t>(first));
    for (std::uint64_t line = first; line < end; ++line) {
        const std::string_view bytes = lines.Line(line);
        if (!IsPreviewed(bytes)) {
            texts.push_back({ShownText(TooLongToPreviewText(bytes.size())), false});
            // Transform is skipped for this line and so does not advance the counters; they are
            // placed at the next line by hand.
            rowCommand.PlaceCountersAtRow(static_cast<std::size_t>(line + 1));
            continue;
        }
        rowCommand.Transform(bytes, output);
        // The raw bytes are compared, not the display texts, so a change that the shown text does
        // not reveal still marks the row.
        texts.push_back({Shown(output), output != bytes});
    }
    return blocks.emplace(block, std::move(texts)).first->second;
}
