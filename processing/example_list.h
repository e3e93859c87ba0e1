#pragma once

#include <string>

#include <wx/listctrl.h>

#include "processing/example_preview.h"

// One notebook page: a virtual list showing its ExamplePreview, the lines of
// a file in the old-content column beside what the command makes of them.
class ExampleList : public wxListView {
public:
    explicit ExampleList(wxWindow* parent);

    // The image list and the two centred columns. Stored widths (both other
    // than -1) are taken as they are; otherwise each column gets half of
    // `currentPageWidth`.
    void SetUpColumns(int firstWidth, int secondWidth, int currentPageWidth);

    // Widths taken from the page keep being half of it when the page is
    // resized, until the user moves a column divider.
    bool ColumnsFollowWidth() const { return columnsFollowWidth; }

    // The page takes over the frame's example lines; nothing is shown yet.
    void TakeExample(TextLines&& lines) { preview.TakeExample(std::move(lines)); }
    bool HoldsExample() const { return preview.HoldsExample(); }
    const TextLines& Lines() const { return preview.Lines(); }
    // Another page's example is loaded: this one shows no row, or with
    // `keepShowing` goes on showing what it shows.
    void LetGoOfExample(bool keepShowing);

    // The page's lines in the old-content column with nothing beside them.
    void ShowLines();
    // The new-content column, as ExamplePreview words them.
    void ShowTransformation(const std::string& text, bool keepLineIfNoMatch);
    void ShowSyntaxError();

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;

private:
    void OnSize(wxSizeEvent& event);
    void OnColumnDragged(wxListEvent& event);

    ExamplePreview preview;
    bool columnsFollowWidth = false;
};
