#pragma once

// The case conversion that the case sub-commands switch while one line is transformed.
enum class CaseMode : unsigned char {
    Normal = 0,
    Upper = 1,
    Lower = 2,
    Capitalized = 3,
};
