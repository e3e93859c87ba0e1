#include "processing/example_preview.h"

#include <algorithm>

#include "processing/byte_text.h"

void ExamplePreview::TakeExample(TextLines&& taken)
{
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
    newContent = NewContent::Nothing;
}

void ExamplePreview::ShowTransformation(const std::string& text, bool keepLineIfNoMatch)
{
    blocks.clear();
    rowCommand.SetKeepLineIfNoMatch(keepLineIfNoMatch);
    newContent = rowCommand.Parse(text) ? NewContent::Transformed : NewContent::SyntaxError;
}

void ExamplePreview::ShowSyntaxError()
{
    blocks.clear();
    newContent = NewContent::SyntaxError;
}

wxString ExamplePreview::OldText(std::size_t row) const
{
    return row < lines.Count() ? DisplayText(lines.Line(row)) : wxString();
}

wxString ExamplePreview::NewText(std::size_t row) const
{
    if (row >= lines.Count())
        return wxString();
    switch (newContent) {
    case NewContent::Nothing:
        return wxString();
    case NewContent::SyntaxError:
        return row == 0 ? wxString("Syntax error") : wxString();
    case NewContent::Transformed:
        break;
    }
    return TransformedBlock(row / kBlockRows)[row % kBlockRows];
}

// Rows are transformed a block at a time: counters placed once at the block's
// first row, then advanced by each Transform exactly as a file's run does.
const std::vector<wxString>& ExamplePreview::TransformedBlock(std::size_t block) const
{
    auto found = blocks.find(block);
    if (found != blocks.end())
        return found->second;
    if (blocks.size() >= kCachedBlocks)
        blocks.clear();

    const std::size_t first = block * kBlockRows;
    const std::size_t end = std::min(first + kBlockRows, lines.Count());
    std::vector<wxString> texts;
    texts.reserve(end - first);
    std::string output;
    rowCommand.PlaceCountersAtRow(first);
    for (std::size_t row = first; row < end; ++row) {
        rowCommand.Transform(lines.Line(row), output);
        texts.push_back(DisplayText(output));
    }
    return blocks.emplace(block, std::move(texts)).first->second;
}
