#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

class LineBuffer;

// A numeric or alphabetic counter. An alphabetic value is a positive number
// in bijective base 26 (a = 1 ... z = 26, aa = 27); its text keeps the
// upper-case letters of the start text at the same positions from the left.
// Arithmetic wraps in 32 bits.
class Counter {
public:
    // Thrown by the constructors when the start value or the step is not acceptable.
    class BadFormat : public std::exception {
    public:
        const char* what() const noexcept override { return "bad counter format"; }
    };

    // Numeric counter; throws BadFormat when `step` is 0.
    Counter(std::int32_t start, std::int32_t step);

    // Alphabetic counter from 1 to 6 letters; throws BadFormat on an empty
    // text, a non-letter, a step below 1 or more than 6 letters.
    Counter(std::string_view letters, std::int32_t step);

    std::int32_t Start() const { return start; }
    std::int32_t Step() const { return step; }
    bool IsNumeric() const { return numeric; }
    std::int32_t Current() const { return current; }
    // "%d" of the current value of a numeric counter.
    std::string_view NumberText() const
    {
        return std::string_view(numberText + numberStart, sizeof numberText - numberStart);
    }
    std::size_t MaskLength() const { return maskLength; }
    bool IsUpperAt(std::size_t i) const { return i < maskLength && upperMask[i]; }

    // The alphabetic text of the current value with the mask applied.
    std::string LetterText() const;
    void AppendLetterText(LineBuffer& out) const;

    void Advance();
    void Reset();

    // Moves to where `row` advances from the start value lead.
    void PlaceAt(std::size_t row);

    // `letters` are lower case; more than 6 of them wrap like the arithmetic.
    static std::int32_t LettersToNumber(std::string_view letters);
    static std::string NumberToLetters(std::int32_t n);

private:
    static constexpr std::size_t maxLetters = 6;

    void WriteNumberText();
    void CountNumberTextUp();

    std::int32_t start;
    std::int32_t step;
    bool numeric;
    std::int32_t current;
    // NumberText right-aligned, kept up to date as the counter moves: most
    // steps up by one change only the last digit.
    char numberText[12] = {};  // "-2147483648"
    std::size_t numberStart = sizeof numberText;
    std::unique_ptr<bool[]> upperMask;
    std::size_t maskLength = 0;
};
