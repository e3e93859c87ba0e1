#pragma once

// What the example window loads from the current file. Stored as the numbers
// 0, 1 and 2; every other stored number means the first lines too.
enum class LinesToLoad { All = 0, None = 1, First = 2 };

inline LinesToLoad LinesToLoadOf(int stored)
{
    switch (stored) {
    case 0:
        return LinesToLoad::All;
    case 1:
        return LinesToLoad::None;
    default:
        return LinesToLoad::First;
    }
}
