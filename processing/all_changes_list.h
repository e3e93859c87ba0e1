#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <wx/vlbox.h>

class AllChanges;

// The All changes view: for each file with changes a heading (its path and
// how many lines change), then each changed line as two rows of text, the
// old above the new, with the line number beside them and the characters
// that differ tinted. Virtual: rows are drawn only when seen, and more
// rows stream in while the user reads.
class AllChangesList : public wxVListBox {
public:
    // `pathOf` names a file of the scan as its heading shows it.
    AllChangesList(wxWindow* parent, const AllChanges& changes, std::function<wxString(std::size_t file)> pathOf);

    // The user chose a row: the file, and the line (0-based) to show.
    void OnChoose(std::function<void(std::size_t file, std::uint64_t line)> choose) { chosen = std::move(choose); }
    // The rows of the model changed: more came, or all went.
    void RowsChanged();

    // The texts a row shows, for tests and tooltips: "path (N lines)" for a
    // heading, "LINE: old -> new" for a line.
    wxString RowText(std::size_t row) const;
    // The file and line a row opens.
    bool Target(std::size_t row, std::size_t& file, std::uint64_t& line) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    void OnSelected(wxCommandEvent& event);
    void TakeColours();
    void DrawLineText(wxDC& dc, int x, int y, int right, const std::string& text, std::size_t begin,
                      std::size_t end, bool utf8, const wxColour& tint, bool selected) const;

    const AllChanges& changes;
    std::function<wxString(std::size_t)> pathOf;
    std::function<void(std::size_t, std::uint64_t)> chosen;
    wxColour background;
    wxColour text;
    wxColour selectedText;
    wxColour grey;
    wxFont textFont;
    wxFont headingFont;
    int lineHeight = 0;
    int gutter = 0;
};

