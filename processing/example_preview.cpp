#include "processing/example_preview.h"

#include <algorithm>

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

void ExamplePreview::ShowTransformation(const std::string& text, bool keepLineIfNoMatch)
{
    blocks.clear();
    rowCommand.SetKeepLineIfNoMatch(keepLineIfNoMatch);
    newContent = rowCommand.Parse(text) ? NewContent::Transformed : NewContent::SyntaxError;
    if (newContent == NewContent::Transformed)
        changeCount.Start(lines, text, keepLineIfNoMatch);
    else
        changeCount.Stop();
}

void ExamplePreview::ShowSyntaxError()
{
    blocks.clear();
    changeCount.Stop();
    newContent = NewContent::SyntaxError;
}

RowText ExamplePreview::OldRow(std::size_t row) const
{
    return row < lines.Count() ? ShownLine(lines.Line(row)) : RowText();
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
        texts.push_back({ShownLine(output), output != line});
    }
    return blocks.emplace(block, std::move(texts)).first->second;
}
