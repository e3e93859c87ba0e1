#include "processing/example_preview.h"

#include <algorithm>

#include "processing/byte_text.h"
#include "processing/file_commands.h"
#include "processing/row_text.h"

void ExamplePreview::TakeExample(TextLines&& taken)
{
    changeCount.Stop();
    lines = std::move(taken);
    holdsExample = true;
}

void ExamplePreview::LetGoOfExample(bool keepShowing)
{
    holdsExample = false;
    if (keepShowing)
        return;
    lines.Clear();
    ShowOldOnly();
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
    rowCommand.SetKeepLineIfNoMatch(keepLineIfNoMatch);
    std::string bytes = text;
    if (!lines.IsUtf8()) {
        wxString missing;
        if (!Latin1Bytes(wxString::FromUTF8(text.data(), text.size()), bytes, missing)) {
            refusal = Latin1RefusalText(missing);
            newContent = NewContent::Refused;
            changeCount.Stop();
            return;
        }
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
    return lines.IsUtf8() ? ShownLine(bytes) : ShownLatin1Line(bytes);
}

void ExamplePreview::ShowSyntaxError()
{
    blocks.clear();
    changeCount.Stop();
    newContent = NewContent::SyntaxError;
}

RowText ExamplePreview::OldRow(std::size_t row) const
{
    return row < lines.Count() ? Shown(lines.Line(row)) : RowText();
}

RowText ExamplePreview::NewRow(std::size_t row) const
{
    if (row >= lines.Count())
        return RowText();
    switch (newContent) {
    case NewContent::Nothing:
        return RowText();
    case NewContent::SyntaxError:
        return row == 0 ? ShownText(wxString("Syntax error")) : RowText();
    case NewContent::Refused:
        return row == 0 ? ShownText(refusal) : RowText();
    case NewContent::Transformed:
        break;
    }
    return TransformedRow(row).text;
}

bool ExamplePreview::Changes(std::size_t row) const
{
    return newContent == NewContent::Transformed && row < lines.Count() && TransformedRow(row).changes;
}

const ExamplePreview::NewRowText& ExamplePreview::TransformedRow(std::size_t row) const
{
    return TransformedBlock(row / kBlockRows)[row % kBlockRows];
}

// Rows are transformed a block at a time: counters placed once at the block's
// first row, then advanced by each Transform exactly as a file's run does.
const std::vector<ExamplePreview::NewRowText>& ExamplePreview::TransformedBlock(std::size_t block) const
{
    auto found = blocks.find(block);
    if (found != blocks.end())
        return found->second;
    if (blocks.size() >= kCachedBlocks)
        blocks.clear();

    const std::size_t first = block * kBlockRows;
    const std::size_t end = std::min(first + kBlockRows, lines.Count());
    std::vector<NewRowText> texts;
    texts.reserve(end - first);
    std::string output;
    rowCommand.PlaceCountersAtRow(first);
    for (std::size_t row = first; row < end; ++row) {
        const std::string_view line = lines.Line(row);
        rowCommand.Transform(line, output);
        texts.push_back({Shown(output), output != line});
    }
    return blocks.emplace(block, std::move(texts)).first->second;
}
