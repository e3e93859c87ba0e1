#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "language/command.h"
#include "files/text_lines.h"

// One notebook page: the lines of a file beside what the command makes of
// them. The rows are virtual: a row's texts are produced when it is painted,
// so a refresh costs the same for ten lines as for two million.
class ExampleList : public wxListView {
public:
    explicit ExampleList(wxWindow* parent);

    // Shows `lines` in the old-content column with nothing beside them. The
    // lines are borrowed: the caller keeps them alive and unchanged until it
    // calls ShowNothing or KeepLines, or shows other lines.
    void ShowLines(const TextLines& lines);
    bool ShowsLines(const TextLines& lines) const { return lines_ == &lines; }
    // Takes over the lines it shows, so that it goes on showing them after
    // their owner has moved on to other lines.
    void KeepLines(TextLines&& lines);
    // No row at all.
    void ShowNothing();

    // The new-content column: every row transformed by `text`, which parses,
    // with the counters where they stand before that row of a file...
    void ShowTransformation(const std::string& text, bool keepLineIfNoMatch);
    // ...or "Syntax error" in the first row and nothing in the others.
    void ShowSyntaxError();

    // The image list and the two centred columns. Stored widths (both other
    // than -1) are taken as they are; otherwise each column gets half of
    // `currentPageWidth`.
    void SetUpColumns(int firstWidth, int secondWidth, int currentPageWidth);

    // Widths taken from the page keep being half of it when the page is
    // resized, until the user moves a column divider.
    bool ColumnsFollowWidth() const { return columnsFollowWidth; }

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;

private:
    enum class NewContent { Nothing, Transformed, SyntaxError };
    static constexpr std::size_t kBlockRows = 64;
    static constexpr std::size_t kCachedBlocks = 16;

    const std::vector<wxString>& TransformedBlock(std::size_t block) const;
    void Forget();
    void OnSize(wxSizeEvent& event);
    void OnColumnDragged(wxListEvent& event);

    const TextLines* lines_ = nullptr;
    TextLines keptLines;
    NewContent newContent = NewContent::Nothing;
    // A command of its own, parsed from the text shown, so that whatever else
    // parses or runs the frame's command never changes the rows shown here.
    mutable ::Command rowCommand;
    mutable std::map<std::size_t, std::vector<wxString>> blocks;
    bool columnsFollowWidth = false;
};
