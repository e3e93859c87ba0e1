#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <wx/string.h>

#include "files/preview_lines.h"
#include "files/row_window.h"
#include "language/command.h"
#include "processing/change_count.h"
#include "processing/row_text.h"

// What one page of the example window shows: the lines of its file beside
// what the command makes of them. The texts of a row are made when asked
// for, a block of lines at a time, so showing a hundred million lines costs
// no more than showing ten. A list holds a limited number of rows: rows
// stand for the lines of a RowWindow, which moves along longer files.
class ExamplePreview {
public:
    explicit ExamplePreview(std::uint64_t rowLimit) : window(rowLimit) {}

    // The lines become the page's own; they are the frame's example until
    // LetGoOfExample.
    void TakeExample(PreviewLines&& lines);
    bool HoldsExample() const { return holdsExample; }
    // The frame loads another example: the lines go, or with `keepShowing`
    // they stay as they are shown, no longer the frame's example.
    void LetGoOfExample(bool keepShowing);

    const PreviewLines& Lines() const { return lines; }
    std::size_t RowCount() const
    {
        return static_cast<std::size_t>(FiltersRows() ? changeCount.ChangedLines().size() : window.Rows());
    }
    // The line that row `row`, below RowCount(), stands for.
    std::uint64_t LineOfRow(std::size_t row) const
    {
        return FiltersRows() ? changeCount.ChangedLines()[row] : window.LineOfRow(row);
    }
    const RowWindow& Window() const { return window; }
    bool LineCountKnown() const { return lines.CountKnown(); }

    // Takes in the lines found since the last call; says what changed.
    struct Growth {
        bool lines = false;
        bool encoding = false;  // a mapped file turned out not to be UTF-8
    };
    Growth Grow();
    // With `on`, a transformation shows only the lines it changes, as they
    // are counted (the first rowLimit of them); a syntax error, a refusal or
    // no command shows every line as before.
    void ShowChangedOnly(bool on);
    bool ChangedOnly() const { return changedOnly; }
    bool FiltersRows() const { return changedOnly && newContent == NewContent::Transformed; }
    // More lines change than the rows hold: the first rowLimit of them are shown.
    bool ChangedRowsCut() const { return FiltersRows() && changeCount.Changed() > RowCount(); }

    // Moves the rows' window so that `line` has a row; returns that row.
    // Showing changed lines only, the row of the first changed line from
    // `line` on, or of the last one.
    std::size_t ShowLine(std::uint64_t line);
    void CentreOn(std::uint64_t line) { window.CentreOn(line); }

    // The new-content column: empty...
    void ShowOldOnly();
    // ...every row transformed by `text`, which parses, with the counters
    // where they stand before that line of a file...
    // A file that is not UTF-8 gets the text in Latin-1 with every line as
    // bytes, or, when the text has a character Latin-1 lacks, the refusal in
    // few words in the first row (whole in the detail below the list).
    void ShowTransformation(const std::string& text, bool keepLineIfNoMatch,
                            Characters characters = Characters::Utf8WhereValid);
    // ...or "Syntax error" in the first row and nothing in the others.
    void ShowSyntaxError();
    bool ShowsTransformation() const { return newContent == NewContent::Transformed; }
    // Why the command is refused for this file (Latin-1 lacks a character of
    // it); empty while it is not.
    wxString Refusal() const { return newContent == NewContent::Refused ? refusal : wxString(); }
    // The same in few words, as the first row shows it.
    wxString RefusalNote() const { return newContent == NewContent::Refused ? refusalNote : wxString(); }

    // The texts of a row; NewRow and Changes may throw std::bad_alloc.
    RowText OldRow(std::size_t row) const;
    RowText NewRow(std::size_t row) const;
    // The command makes the row's line into another.
    bool Changes(std::size_t row) const;

    // A row's line whole, beside what the command makes of it when the rows
    // show a transformation of it; for the detail below the list.
    struct LineDetail {
        std::uint64_t line = 0;
        std::string oldBytes;
        std::string newBytes;
        bool transformed = false;
        bool utf8 = true;  // shown as UTF-8, not Latin-1
    };
    // False for a row that shows no line. May throw std::bad_alloc.
    bool Detail(std::size_t row, LineDetail& detail) const;

    // How the file's characters are taken: "UTF-8", "Latin-1", or "bytes"
    // when the preference takes every line as bytes.
    const char* EncodingName() const;

    // How many rows the command changes, counted on from ShowTransformation.
    ChangeCount& Count() { return changeCount; }
    const ChangeCount& Count() const { return changeCount; }

private:
    enum class NewContent { Nothing, Transformed, SyntaxError, Refused };
    static constexpr std::uint64_t kBlockLines = 64;
    static constexpr std::size_t kCachedBlocks = 16;

    struct NewRowText {
        RowText text;
        bool changes;
    };
    const NewRowText& TransformedLine(std::uint64_t line) const;
    // Block `block`, holding at least its first `needed` lines.
    const std::vector<NewRowText>& TransformedBlock(std::uint64_t block, std::size_t needed) const;
    bool HasRow(std::size_t row) const { return row < RowCount(); }

    // A line as the user sees it: UTF-8, or Latin-1 in a file that is not UTF-8.
    RowText Shown(std::string_view bytes) const;

    PreviewLines lines;
    RowWindow window;
    bool holdsExample = false;
    bool changedOnly = false;
    // Whether the rows shown take the file as UTF-8.
    bool shownAsUtf8 = true;
    wxString refusal;
    wxString refusalNote;
    NewContent newContent = NewContent::Nothing;
    // What ShowTransformation was given, to show again in Latin-1.
    std::string shownText;
    bool shownKeepLine = false;
    Characters shownCharacters = Characters::Utf8WhereValid;
    // A command of its own, parsed from the text shown, so that whatever else
    // parses or runs the frame's command never changes the rows shown here.
    mutable Command rowCommand;
    mutable std::map<std::uint64_t, std::vector<NewRowText>> blocks;
    ChangeCount changeCount;
};
