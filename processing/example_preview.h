#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <wx/string.h>

#include "files/text_lines.h"
#include "language/command.h"
#include "processing/change_count.h"
#include "processing/row_text.h"

// What one page of the example window shows: the lines of its file beside
// what the command makes of them. The texts of a row are made when asked
// for, a block of rows at a time, so showing two million lines costs no more
// than showing ten.
class ExamplePreview {
public:
    // The lines become the page's own; they are the frame's example until
    // LetGoOfExample.
    void TakeExample(TextLines&& lines);
    bool HoldsExample() const { return holdsExample; }
    // The frame loads another example: the lines go, or with `keepShowing`
    // they stay as they are shown, no longer the frame's example.
    void LetGoOfExample(bool keepShowing);

    const TextLines& Lines() const { return lines; }
    std::size_t RowCount() const { return lines.Count(); }

    // The new-content column: empty...
    void ShowOldOnly();
    // ...every row transformed by `text`, which parses, with the counters
    // where they stand before that row of a file...
    // A file that is not UTF-8 gets the text in Latin-1 with every line as
    // bytes, or, when the text has a character Latin-1 lacks, the refusal in
    // the first row.
    void ShowTransformation(const std::string& text, bool keepLineIfNoMatch,
                            Characters characters = Characters::Utf8WhereValid);
    // ...or "Syntax error" in the first row and nothing in the others.
    void ShowSyntaxError();
    bool ShowsTransformation() const { return newContent == NewContent::Transformed; }

    // The texts of a row; NewRow and Changes may throw std::bad_alloc.
    RowText OldRow(std::size_t row) const;
    RowText NewRow(std::size_t row) const;
    // The command makes the row's line into another.
    bool Changes(std::size_t row) const;

    // How many rows the command changes, counted on from ShowTransformation.
    ChangeCount& Count() { return changeCount; }
    const ChangeCount& Count() const { return changeCount; }

private:
    enum class NewContent { Nothing, Transformed, SyntaxError, Refused };
    static constexpr std::size_t kBlockRows = 64;
    static constexpr std::size_t kCachedBlocks = 16;

    struct NewRowText {
        RowText text;
        bool changes;
    };
    const NewRowText& TransformedRow(std::size_t row) const;
    const std::vector<NewRowText>& TransformedBlock(std::size_t block) const;

    // A line as the user sees it: UTF-8, or Latin-1 in a file that is not UTF-8.
    RowText Shown(std::string_view bytes) const;

    TextLines lines;
    bool holdsExample = false;
    wxString refusal;
    NewContent newContent = NewContent::Nothing;
    // A command of its own, parsed from the text shown, so that whatever else
    // parses or runs the frame's command never changes the rows shown here.
    mutable Command rowCommand;
    mutable std::map<std::size_t, std::vector<NewRowText>> blocks;
    ChangeCount changeCount;
};
