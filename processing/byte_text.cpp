/*
 * Converts between byte strings and wxString, with a second reading to fall back on where the
 * first conversion yields nothing.
 */
#include "processing/byte_text.h"

#include <wx/filefn.h>

wxString DisplayText(std::string_view bytes)
{
    if (bytes.empty())
        return wxString();
    wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!utf8.empty())
        return utf8;
    // Not valid UTF-8 (or it holds a NUL the conversion refuses): one character per byte.
    return Latin1Text(bytes);
}

wxString Latin1Text(std::string_view bytes)
{
    wxString latin1;
    latin1.reserve(bytes.size());
    // `unsigned char` keeps bytes from 0x80 up positive: 0xE9 becomes character 233, where a
    // signed char would give -23.
    for (unsigned char byte : bytes)
        latin1 += wxUniChar(static_cast<unsigned>(byte));
    return latin1;
}

std::string Utf8Bytes(const wxString& text)
{
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

std::string PathBytes(const wxString& path)
{
    const wxCharBuffer buffer = path.fn_str();
    return buffer.data() ? std::string(buffer.data()) : Utf8Bytes(path);
}

wxString PathFromBytes(const std::string& path)
{
    wxString converted(path.c_str(), *wxConvFileName);
    // An empty result from a path that is not empty means the conversion failed.
    return converted.empty() && !path.empty() ? wxString::FromUTF8(path.c_str()) : converted;
}
