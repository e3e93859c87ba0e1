#pragma once

// The case conversion that the case sub-commands switch while one line is transformed.
enum class CaseMode : unsigned char {
    Normal = 0,
    Upper = 1,
    Lower = 2,
    Capitalized = 3,
};

// Where Capitalized stands in a text: at the start of a word (the first
// character of every text is one), inside a word of letters, or after one.
// A text converted in parts carries it from one part to the next.
enum class WordState : unsigned char {
    WordStart,
    InWord,
    BetweenWords,
};
