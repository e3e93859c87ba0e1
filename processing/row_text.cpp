/*
 * Turns a line, as text or as raw bytes, into what a list row paints. The two byte versions
 * convert only the beginning of a long line and pass it to ShownText, which expands tabs, marks
 * control characters and cuts. They then set length and cut again from all the bytes, because
 * ShownText counted only what it was given.
 */
#include "processing/row_text.h"

#include <algorithm>
#include <bitset>

#include "processing/byte_text.h"

namespace {

const wxUniChar kEllipsis(0x2026);

// A row shows at most kRowCharacters characters of at most 4 bytes each.
const std::size_t kRowBytes = 4 * (kRowCharacters + 1);

// Indexed by the character's value, 0x00 to 0x1f, so the order matters.
const char* const kControlNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                     "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                     "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                     "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};


// Each control character once, in the order they first come.
void NameControl(wxUint32 value, std::bitset<0xa0>& named, wxString& names)
{
    // The set ends at 0x9f, the highest value IsControlCharacter accepts; test throws beyond its
    // size.
    if (named.test(value))
        return;
    named.set(value);
    if (!names.empty())
        names += ", ";
    names += ControlCharacterName(value);
}

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

} // namespace

wxString ControlMark(wxUint32 value)
{
    return L"\u2039" + ControlCharacterName(value) + L"\u203a";
}

bool IsControlCharacter(wxUint32 value)
{
    return value < 0x20 || (value >= 0x7f && value < 0xa0);
}

wxString ControlCharacterName(wxUint32 value)
{
    if (value < 0x20)
        return kControlNames[value];
    return value == 0x7f ? wxString("DEL") : wxString::Format("U+%04X", value);
}

RowText ShownText(const wxString& text)
{
    RowText row;
    row.length = text.length();
    row.shown.reserve(std::min(row.length, kRowCharacters) + 1);
    std::size_t characters = 0;
    std::bitset<0xa0> named;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++characters) {
        // Tested before a character is added: a text of exactly 1000 characters stays whole, and
        // the 1001st brings the ellipsis.
        if (characters == kRowCharacters) {
            row.cut = true;
            row.shown += kEllipsis;
            break;
        }
        const wxUint32 value = (*it).GetValue();
        if (value == '\t') {
            // Columns are counted in the row as shown, marks included: after 10 characters, 8 - 10
            // % 8 = 6 spaces lead to column 16.
            row.shown.append(kTabWidth - row.shown.length() % kTabWidth, ' ');
            continue;
        }
        if (IsControlCharacter(value)) {
            NameControl(value, named, row.controls);
            row.shown += ControlMark(value);
            continue;
        }
        row.shown += *it;
    }
    return row;
}

RowText ShownLine(std::string_view bytes)
{
    if (bytes.size() <= kRowBytes)
        return ShownText(DisplayText(bytes));
    // Cut where a character starts, so that a UTF-8 line stays valid.
    std::size_t cut = kRowBytes;
    // Goes back four bytes at most, from 4004 to 4000, even when the bytes are not UTF-8.
    // bytes[cut] exists, since the line is longer than kRowBytes.
    while (cut > kRowBytes - 4 && IsContinuationByte(bytes[cut]))
        --cut;
    const wxString head = DisplayText(bytes.substr(0, cut));
    RowText row = ShownText(head);
    // The head decoded as UTF-8 holds fewer characters than bytes: the line
    // is counted the same way, one character per byte that starts one.
    if (head.length() < cut)
        row.length = static_cast<std::size_t>(
            std::count_if(bytes.begin(), bytes.end(), [](char b) { return !IsContinuationByte(b); }));
    else
        row.length = bytes.size();
    row.cut = row.length > kRowCharacters;
    return row;
}

RowText ShownLatin1Line(std::string_view bytes)
{
    // One character more than a row holds is enough to make ShownText add the ellipsis.
    RowText row = ShownText(Latin1Text(bytes.substr(0, std::min(bytes.size(), kRowCharacters + 1))));
    row.length = bytes.size();
    row.cut = row.length > kRowCharacters;
    return row;
}
