/*
 * Shows the rows of an AllChanges in a list that keeps no copy of them: each is measured and drawn
 * from changes when wanted. RowsChanged brings the item count in step after rows were added or
 * cleared; until then the list may ask for rows that are gone, so row numbers are checked against
 * RowCount() before RowAt. A changed line is drawn as its old text above its new one, with the
 * differing part tinted. Selecting a row goes through Target to the chosen callback.
 */
#include "processing/all_changes_list.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "files/changed_span.h"
#include "language/utf8_text.h"
#include "processing/all_changes.h"
#include "processing/byte_text.h"

namespace {

// Characters drawn of a line: enough for the widest window.
const std::size_t kDrawnCharacters = 400;
const int kPadding = 4;

// `utf8` must come from IsValidUtf8 on these bytes: wxString::FromUTF8 gives an empty string for
// malformed input, and the line would vanish.
wxString Decoded(std::string_view bytes, bool utf8)
{
    return utf8 ? wxString::FromUTF8(bytes.data(), bytes.size()) : Latin1Text(bytes);
}

// Control characters drawn as a middle dot, a tab as a space: one
// character each, so the changed span stays where it was.
wxString Printable(const wxString& text)
{
    wxString shown;
    shown.reserve(std::min(text.length(), kDrawnCharacters));
    std::size_t count = 0;
    for (wxUniChar c : text) {
        if (++count > kDrawnCharacters)
            break;
        const wxUint32 value = c.GetValue();
        shown += value == '\t' ? wxUniChar(' ') : value < 0x20 || value == 0x7F ? wxUniChar(0xB7) : c;
    }
    return shown;
}

}  // namespace

AllChangesList::AllChangesList(wxWindow* parent, const AllChanges& changes,
                               std::function<wxString(std::size_t file)> pathOf)
    : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME),
      changes(changes),
      pathOf(std::move(pathOf))
{
    // Set once: a font or colour left to the default is asked of the
    // toolkit at every use, which makes a widget of its kind each time.
    SetFont(GetFont());
    textFont = wxFontInfo(GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE);
    headingFont = GetFont().Bold();
    TakeColours();
    wxClientDC dc(this);
    dc.SetFont(textFont);
    // Both kinds of row are measured by this one height, so it has to be known before the first
    // OnMeasureItem.
    lineHeight = dc.GetCharHeight();
    // Room for seven digits of the fixed-width font, with padding on either side.
    gutter = dc.GetTextExtent("0000000").GetWidth() + 2 * kPadding;
    Bind(wxEVT_LISTBOX, &AllChangesList::OnSelected, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        event.Skip();
        TakeColours();
        Refresh();
    });
}

void AllChangesList::TakeColours()
{
    background = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    text = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
    selectedText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    SetBackgroundColour(background);
    SetForegroundColour(text);
}

// Rows that come below the ones in view are not painted: while a scan
// streams in rows, the list is painted again only while it fills.
void AllChangesList::RowsChanged()
{
    const std::size_t count = changes.RowCount();
    const std::size_t before = GetItemCount();
    if (count == before)
        return;
    // The selected index may lie beyond the new end, or now name another file's row.
    if (count < before)
        SetSelection(wxNOT_FOUND);
    SetItemCount(count);
    // `before` is also the index of the first new row: with 10 rows before and a view ending at
    // row 30 it is in sight, with 500 it is not. A shrunken list is painted in any case.
    if (count < before || before < GetVisibleRowsEnd())
        Refresh();
}

// A changed line takes two text lines and padding below, a heading one text line with padding
// above and below: 36 and 24 pixels for a lineHeight of 16. OnDrawItem places its text by the same
// sums, so the two must change together.
wxCoord AllChangesList::OnMeasureItem(size_t n) const
{
    if (n >= changes.RowCount())
        return lineHeight;
    return changes.RowAt(n).line ? 2 * lineHeight + kPadding : lineHeight + 2 * kPadding;
}

void AllChangesList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    if (n >= changes.RowCount())
        return;
    const AllChanges::Row row = changes.RowAt(n);
    const bool selected = IsSelected(n);
    const wxColour& shown = selected ? selectedText : text;
    const wxColour& quiet = selected ? selectedText : grey;
    if (!row.line) {
        dc.SetFont(headingFont);
        dc.SetTextForeground(shown);
        const wxString path = pathOf(row.file);
        dc.DrawText(path, rect.x + kPadding, rect.y + kPadding);
        // Measured while the heading font is still set; after the SetFont below, the width would
        // be wrong and the line count misplaced.
        const int pathWidth = dc.GetTextExtent(path).GetWidth();
        const std::int64_t lines = changes.ChangedLines(row.file);
        dc.SetFont(GetFont());
        dc.SetTextForeground(quiet);
        dc.DrawText(wxString::Format(lines == 1 ? "1 line" : "%lld lines", static_cast<long long>(lines)),
                    rect.x + 3 * kPadding + pathWidth, rect.y + kPadding);
        return;
    }
    const ChangeScan::Line& line = *row.line;
    dc.SetFont(textFont);
    dc.SetTextForeground(quiet);
    // Rows count from zero, the numbers shown from one. The number is set flush right against the
    // gutter's padding.
    const wxString number = wxString::Format("%llu", static_cast<unsigned long long>(line.row + 1));
    dc.DrawText(number, rect.x + gutter - kPadding - dc.GetTextExtent(number).GetWidth(), rect.y);
    // One malformed side makes both be read as single bytes. The span's unit must match the
    // decoding, since its ends index the decoded characters: a two-byte letter before the change
    // would otherwise push the tint one place to the right.
    const bool utf8 = IsValidUtf8(line.before) && IsValidUtf8(line.after);
    const ChangedSpan span = FindChangedSpan(line.before, line.after, utf8 ? SpanUnit::CodePoints : SpanUnit::Bytes);
    DrawLineText(dc, rect.x + gutter, rect.y, rect.GetRight(), line.before, span.beginChars, span.oldEndChars, utf8,
                 wxColour(255, 200, 200), selected);
    // The text ahead of the change is common to both sides, so they share beginChars and differ
    // only in where the span ends.
    DrawLineText(dc, rect.x + gutter, rect.y + lineHeight, rect.GetRight(), line.after, span.beginChars,
                 span.newEndChars, utf8, wxColour(190, 240, 190), selected);
}

// The text in three parts, the middle one (characters begin to end) on `tint`.
void AllChangesList::DrawLineText(wxDC& dc, int x, int y, int right, const std::string& bytes, std::size_t begin,
                                  std::size_t end, bool utf8, const wxColour& tint, bool selected) const
{
    const wxString shown = Printable(Decoded(bytes, utf8));
    const wxColour& plain = selected ? selectedText : text;
    // For "abcXYdef" with begin 3 and end 5 the parts are "abc", "XY" and "def". A pure insertion
    // has an empty middle on the old side, and the test keeps the unsigned difference from
    // wrapping. A span wholly past the characters Printable kept leaves everything in the first
    // part, untinted.
    const wxString parts[] = {shown.Left(begin), shown.Mid(begin, end > begin ? end - begin : 0), shown.Mid(end)};
    for (int part = 0; part < 3 && x < right; ++part) {
        if (parts[part].empty())
            continue;
        const int width = dc.GetTextExtent(parts[part]).GetWidth();
        if (part == 1) {
            dc.SetBrush(wxBrush(tint));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(x, y, width, lineHeight);
            // The tints are fixed light colours, so the text on them is black whatever the theme
            // or selection.
            dc.SetTextForeground(*wxBLACK);
        } else {
            dc.SetTextForeground(plain);
        }
        dc.DrawText(parts[part], x, y);
        x += width;
    }
}

// Unlike the drawn row, this has the whole line, with neither the cut nor the replacements of
// Printable.
wxString AllChangesList::RowText(std::size_t n) const
{
    if (n >= changes.RowCount())
        return wxString();
    const AllChanges::Row row = changes.RowAt(n);
    if (!row.line) {
        const std::int64_t lines = changes.ChangedLines(row.file);
        return pathOf(row.file) + (lines == 1 ? wxString(" (1 line)")
                                              : wxString::Format(" (%lld lines)", static_cast<long long>(lines)));
    }
    const bool utf8 = IsValidUtf8(row.line->before) && IsValidUtf8(row.line->after);
    return wxString::Format("%llu: ", static_cast<unsigned long long>(row.line->row + 1)) +
           Decoded(row.line->before, utf8) + " -> " + Decoded(row.line->after, utf8);
}

// Sets `file` and `line` only when it returns true. `line` counts from zero: a heading whose first
// listed line has row 41 gives 41, and a heading with no line row after it gives 0.
bool AllChangesList::Target(std::size_t n, std::size_t& file, std::uint64_t& line) const
{
    if (n >= changes.RowCount())
        return false;
    AllChanges::Row row = changes.RowAt(n);
    file = row.file;
    // A heading opens its file at the first line that changes.
    if (!row.line && n + 1 < changes.RowCount() && changes.RowAt(n + 1).file == row.file)
        row = changes.RowAt(n + 1);
    line = row.line ? row.line->row : 0;
    return true;
}

void AllChangesList::OnSelected(wxCommandEvent& event)
{
    event.Skip();
    std::size_t file = 0;
    std::uint64_t line = 0;
    // A cleared selection comes as -1 and must be caught before the cast, which would make it a
    // huge row number.
    if (chosen && event.GetSelection() >= 0 && Target(static_cast<std::size_t>(event.GetSelection()), file, line))
        chosen(file, line);
}
