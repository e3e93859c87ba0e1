#include "processing/row_text.h"

#include <algorithm>

#include "processing/byte_text.h"

namespace {

const wxUniChar kEllipsis(0x2026);

// A row shows at most kRowCharacters characters of at most 4 bytes each.
const std::size_t kRowBytes = 4 * (kRowCharacters + 1);

wxUniChar Visible(wxUniChar c)
{
    const wxUint32 value = c.GetValue();
    if (value < 0x20)
        return wxUniChar(0x2400 + value);
    if (value == 0x7f)
        return wxUniChar(0x2421);
    if (value >= 0x80 && value < 0xa0)
        return wxUniChar(0xfffd);
    return c;
}

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

} // namespace

RowText ShownText(const wxString& text)
{
    RowText row;
    row.length = text.length();
    row.shown.reserve(std::min(row.length, kRowCharacters) + 1);
    std::size_t characters = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++characters) {
        if (characters == kRowCharacters) {
            row.cut = true;
            row.shown += kEllipsis;
            break;
        }
        if (*it == '\t')
            row.shown.append(kTabWidth - row.shown.length() % kTabWidth, ' ');
        else
            row.shown += Visible(*it);
    }
    return row;
}

RowText ShownLine(std::string_view bytes)
{
    if (bytes.size() <= kRowBytes)
        return ShownText(DisplayText(bytes));
    // Cut where a character starts, so that a UTF-8 line stays valid.
    std::size_t cut = kRowBytes;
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
