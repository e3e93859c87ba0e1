#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

// Where bytes meet the toolkit's strings.

// A line's bytes for display: UTF-8 when they are valid UTF-8, otherwise each
// byte as the Latin-1 character of that value.
wxString DisplayText(std::string_view bytes);

// Each byte as the Latin-1 character of that value.
wxString Latin1Text(std::string_view bytes);

// Typed text (the command line) as the UTF-8 bytes the language works on.
std::string Utf8Bytes(const wxString& text);

// File names: the toolkit's string and the bytes the system calls take.
std::string PathBytes(const wxString& path);
wxString PathFromBytes(const std::string& path);
