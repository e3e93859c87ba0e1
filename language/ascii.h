#pragma once

// Letters and case for command texts and lines. Text is bytes and only the
// 52 ASCII letters count as letters, whatever the process locale says.

inline bool IsAsciiLetter(char c)
{
    const unsigned char u = static_cast<unsigned char>(c) | 0x20u;
    return u >= 'a' && u <= 'z';
}

inline bool IsAsciiUpper(char c)
{
    return static_cast<unsigned char>(c - 'A') < 26u;
}

inline bool IsAsciiLower(char c)
{
    return static_cast<unsigned char>(c - 'a') < 26u;
}

inline char ToAsciiUpper(char c)
{
    return IsAsciiLower(c) ? static_cast<char>(c - ('a' - 'A')) : c;
}

inline char ToAsciiLower(char c)
{
    return IsAsciiUpper(c) ? static_cast<char>(c + ('a' - 'A')) : c;
}
