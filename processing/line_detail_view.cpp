/*
 * Writes one line of a file into a text box, before and after the command, with the changed part
 * coloured. ShowLineDetail first shortens both versions, then settles whether they are read as
 * UTF-8 or as single bytes, and only then looks for the changed span, because the span's offsets
 * apply to the shortened bytes. The append helpers rely on the box's default style, which each
 * sets just before it adds text.
 */
#include "processing/line_detail_view.h"

#include <string_view>

#include <wx/settings.h>
#include <wx/textctrl.h>

#include "files/changed_span.h"
#include "language/utf8_text.h"
#include "processing/byte_text.h"
#include "processing/row_text.h"

const char* const kNoLineDetailText = "Select a line to see it here whole, with the characters the command changes marked.";

namespace {

struct DetailStyles {
    wxTextAttr plain;
    wxTextAttr label;
    wxTextAttr removed;
    wxTextAttr added;
    wxTextAttr control;
};

DetailStyles Styles(const wxTextCtrl& box)
{
    DetailStyles styles;
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    styles.plain = wxTextAttr(text, back);
    styles.label = wxTextAttr(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT), back);
    // The marks use fixed black on a light ground, so they stay readable when the system's own
    // text colour is light.
    styles.removed = wxTextAttr(*wxBLACK, wxColour(255, 200, 200));
    styles.added = wxTextAttr(*wxBLACK, wxColour(190, 240, 190));
    styles.control = wxTextAttr(back, text);
    styles.plain.SetFont(box.GetFont());
    return styles;
}

// The bytes shown: at most kDetailBytes, cut where a character starts.
std::string_view Shown(const std::string& bytes, bool& cut)
{
    cut = bytes.size() > kDetailBytes;
    if (!cut)
        return bytes;
    // bytes[end] is the first byte left out. If it continues a character, `end` moves back to that
    // character's start and the whole character is dropped. The result is a view into `bytes`,
    // which must outlive it.
    std::size_t end = kDetailBytes;
    while (end > 0 && IsContinuationByte(bytes[end]))
        --end;
    return std::string_view(bytes).substr(0, end);
}

// FromUTF8 gives an empty string for malformed input, so CodePoints may be passed only for bytes
// already found valid; Latin-1 takes any byte.
wxString Decode(std::string_view bytes, SpanUnit unit)
{
    return unit == SpanUnit::CodePoints ? wxString::FromUTF8(bytes.data(), bytes.size()) : Latin1Text(bytes);
}

// `text` in `style`; control characters (but tabs) as their names in
// inverted cells, so that they can be read and told apart.
void AppendText(wxTextCtrl& box, const wxString& text, const wxTextAttr& style, const DetailStyles& styles)
{
    wxString run;
    for (wxUniChar c : text) {
        const wxUint32 value = c.GetValue();
        if (value == '\t' || !IsControlCharacter(value)) {
            run += c;
            continue;
        }
        // The text gathered so far must go out before the control character's name, or the order
        // would change: "a", 0x01, "b" takes three appends, the middle one in the inverted style.
        if (!run.empty()) {
            box.SetDefaultStyle(style);
            box.AppendText(run);
            run.clear();
        }
        box.SetDefaultStyle(styles.control);
        box.AppendText(ControlCharacterName(value));
    }
    if (!run.empty()) {
        box.SetDefaultStyle(style);
        box.AppendText(run);
    }
}

// One line of text: its unchanged start, its changed middle in `changed`,
// its unchanged end.
void AppendLine(wxTextCtrl& box, std::string_view bytes, std::size_t begin, std::size_t end, SpanUnit unit,
                const wxTextAttr& changed, const DetailStyles& styles)
{
    // For "the cat sat" with begin 4 and end 7 the pieces are "the ", "cat" and " sat". In UTF-8
    // both offsets must lie between characters, since each piece is decoded alone.
    AppendText(box, Decode(bytes.substr(0, begin), unit), styles.plain, styles);
    AppendText(box, Decode(bytes.substr(begin, end - begin), unit), changed, styles);
    AppendText(box, Decode(bytes.substr(end), unit), styles.plain, styles);
}

void AppendCut(wxTextCtrl& box, bool cut, std::size_t size, const DetailStyles& styles)
{
    if (!cut)
        return;
    box.SetDefaultStyle(styles.label);
    box.AppendText(wxString::Format(L" \u2026 (%zu bytes in all)", size));
}

}  // namespace

void ShowLineDetail(wxTextCtrl& box, const ExamplePreview::LineDetail& detail)
{
    const DetailStyles styles = Styles(box);
    bool oldCut = false;
    bool newCut = false;
    const std::string_view oldBytes = Shown(detail.oldBytes, oldCut);
    const std::string_view newBytes = Shown(detail.newBytes, newCut);
    // Both versions share one unit, so that the span's common start means the same in each. One
    // invalid version is enough to show both byte by byte.
    const SpanUnit unit =
        detail.utf8 && IsValidUtf8(oldBytes) && IsValidUtf8(newBytes) ? SpanUnit::CodePoints : SpanUnit::Bytes;
    // Without a transformation there is no new text to compare, and the old line is written plain
    // below.
    const ChangedSpan span = detail.transformed ? FindChangedSpan(oldBytes, newBytes, unit) : ChangedSpan();

    box.Freeze();
    box.ChangeValue(wxString());
    box.SetDefaultStyle(styles.label);
    // detail.line counts from 0, so the first line is shown as 1.
    const wxString line = wxString::Format("Line %llu", static_cast<unsigned long long>(detail.line + 1));
    box.AppendText(!detail.transformed ? line + ":\n"
                   : span.Unchanged()  ? line + ", unchanged:\n"
                                       : line + ", old:\n");
    if (detail.transformed)
        AppendLine(box, oldBytes, span.begin, span.oldEnd, unit, styles.removed, styles);
    else
        AppendText(box, Decode(oldBytes, unit), styles.plain, styles);
    AppendCut(box, oldCut, detail.oldBytes.size(), styles);
    if (detail.transformed && !span.Unchanged()) {
        box.SetDefaultStyle(styles.label);
        box.AppendText("\nnew:\n");
        AppendLine(box, newBytes, span.begin, span.newEnd, unit, styles.added, styles);
        AppendCut(box, newCut, detail.newBytes.size(), styles);
    }
    // Appending leaves the insertion point at the end; moving it back shows a long line from its
    // beginning.
    box.SetInsertionPoint(0);
    box.ShowPosition(0);
    box.Thaw();
}

void ShowDetailNote(wxTextCtrl& box, const wxString& note)
{
    box.SetDefaultStyle(Styles(box).plain);
    // ChangeValue, unlike SetValue, sends no text event, so clearing the box does not look like
    // typing.
    box.ChangeValue(wxString());
    box.AppendText(note);
}

void ShowNoLineDetail(wxTextCtrl& box)
{
    box.SetDefaultStyle(Styles(box).label);
    box.ChangeValue(wxString());
    box.AppendText(kNoLineDetailText);
}
