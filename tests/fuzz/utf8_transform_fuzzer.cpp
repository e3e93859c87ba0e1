// Runs command texts on lines that are mostly UTF-8 and compares Transform
// with a plain reference that works on a vector of characters: the code
// points of a valid UTF-8 line (the command valid UTF-8 too), else its bytes.
// A valid UTF-8 line must always come out as valid UTF-8, and converted in
// place to upper or lower case it must come out as the reference maps its
// code points up to the first whose mapping has another length, the rest
// untouched.
// Input layout: a command text, then lines, separated by '\n'.
#include "language/command.h"
#include "language/sub_command.h"
#include "language/unicode_case.h"
#include "reference_range.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Text = std::vector<std::uint32_t>;

// Compares the command language's real conversions with a slow model that holds a line as a vector
// of numbers, one for each character. Each line first goes through CheckInPlace, which needs no
// command; then, if the command parses, each line is transformed by both Reference and Command
// under both settings for a search without a match. Reference walks the parsed sub-commands and
// reads the counters from the same Command, so it must run before that line's Transform. A
// mismatch aborts, which the fuzzer reports as a crash.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// utf8proc's own decoder decides validity and code points here.
bool DecodeAll(std::string_view bytes, Text& out)
{
    // After a failure `out` still holds the code points before the bad byte, so it is of use only
    // when the result is true.
    out.clear();
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(bytes.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(bytes.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        // A result of zero or less would not move `p` forward, so it has to end the loop.
        if (n <= 0 || cp < 0)
            return false;
        out.push_back(static_cast<std::uint32_t>(cp));
        p += n;
        left -= n;
    }
    return true;
}

// The cast through unsigned char keeps the byte 0xE9 at 233; a signed char would widen to a huge
// number and match nothing.
Text Bytes(std::string_view bytes)
{
    Text out;
    for (char c : bytes)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

// `codePoints` must be the choice the text was made with: without it each element is written as a
// single byte.
std::string Encode(const Text& text, bool codePoints)
{
    std::string out;
    for (std::uint32_t c : text) {
        if (!codePoints) {
            out += static_cast<char>(c);
            continue;
        }
        utf8proc_uint8_t buffer[4];
        const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buffer);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

// One Reference serves one line: `codePoints` fixes what a position, a letter and a case mapping
// mean in all its methods.
struct Reference {
    bool codePoints;  // the line's characters are code points
    bool keep;

    // "é" is the one element 0xE9 as a code point but the two elements 0xC3 and 0xA9 as bytes,
    // which shifts each position after it. Bytes that do not decode are taken as bytes even when
    // code points are asked for.
    Text Chars(std::string_view bytes) const
    {
        Text text;
        if (!codePoints || !DecodeAll(bytes, text))
            return Bytes(bytes);
        return text;
    }

    // Digits, punctuation and combining marks are not letters, so in capitalized mode a letter
    // after one of them starts a new word, unless that character is the first.
    bool IsLetter(std::uint32_t c) const
    {
        if (!codePoints)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(c));
        return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LL ||
               category == UTF8PROC_CATEGORY_LT || category == UTF8PROC_CATEGORY_LM ||
               category == UTF8PROC_CATEGORY_LO;
    }

    std::uint32_t Upper(std::uint32_t c) const
    {
        // In bytes mode only ASCII letters move; bytes from 0x80 up stay as they are.
        if (!codePoints)
            return c >= 'a' && c <= 'z' ? c - 32 : c;
        if (c == 0xDF)  // no simple upper case mapping in Unicode's data
            return c;
        return static_cast<std::uint32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
    }

    std::uint32_t Lower(std::uint32_t c) const
    {
        if (!codePoints)
            return c >= 'A' && c <= 'Z' ? c + 32 : c;
        return static_cast<std::uint32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
    }

    // Case mode: 0 normal, 1 upper, 2 lower, 3 capitalized.
    Text Convert(Text text, int mode) const
    {
        bool inWord = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool letter = IsLetter(text[i]);
            if (mode == 1) {
                text[i] = Upper(text[i]);
            } else if (mode == 2) {
                text[i] = Lower(text[i]);
            } else if (mode == 3) {
                if (i == 0 || (letter && !inWord))
                    text[i] = Upper(text[i]);
                else if (letter)
                    text[i] = Lower(text[i]);
                // The first character counts as part of a word whatever it is: ".ab" stays ".ab",
                // while "x.ab" becomes "X.Ab".
                inWord = i == 0 || letter;
            }
        }
        return text;
    }

    Text Evaluate(const SubCommand& sub, Text line, int mode) const
    {
        // The inner result is already converted to the current case when the outer command sees
        // it, but a search pattern is not: in upper case mode an inner "abc" arrives as "ABC", and
        // the pattern "b" finds nothing.
        if (sub.Inner())
            line = Evaluate(*sub.Inner(), line, mode);
        if (sub.GetKind() == SubCommand::Range)
            return Range(sub, line, mode);
        return Search(sub, line, mode);
    }

    Text Range(const SubCommand& sub, const Text& line, int mode) const
    {
        return Convert(ReferenceRange(sub.GetRange(), line), mode);
    }

    Text Search(const SubCommand& sub, const Text& line, int mode) const
    {
        const SubCommand::SearchFields& f = sub.GetSearch();
        const Text pattern = Chars(f.pattern);
        std::vector<std::size_t> matches;  // every index where the pattern starts
        // Matches may overlap: "aa" starts at 0 and 1 in "aaa". Adding the pattern's size on the
        // left avoids an unsigned subtraction that would wrap when the pattern is longer than the
        // line.
        for (std::size_t i = 0; i + pattern.size() <= line.size(); ++i) {
            if (std::equal(pattern.begin(), pattern.end(), line.begin() + static_cast<std::ptrdiff_t>(i)))
                matches.push_back(i);
        }
        const std::size_t k = f.occurrence == 0 ? 1 : f.occurrence;
        // A kept line is returned without a conversion here. This check also keeps both indexes
        // below in range.
        if (matches.size() < k)
            return keep ? line : Text();
        // With matches at 0, 3 and 5, the first occurrence is 0 forward and 5 backward; the second
        // is 3 either way.
        const std::size_t at = f.forward ? matches[k - 1] : matches[matches.size() - k];
        if (f.takeAfter)
            return Convert(Text(line.begin() + static_cast<std::ptrdiff_t>(at + pattern.size()), line.end()), mode);
        return Convert(Text(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(at)), mode);
    }

    Text Transform(const Command& command, const Text& line) const
    {
        Text out;
        // The mode holds from its sub-command until the next one that sets it, and starts as
        // normal for each line.
        int mode = 0;
        auto append = [&out](const Text& part) { out.insert(out.end(), part.begin(), part.end()); };
        for (const auto& sub : command.SubCommands()) {
            switch (sub->GetKind()) {
            case SubCommand::Literal: append(Convert(Chars(sub->GetText()), mode)); break;
            case SubCommand::Range:
            case SubCommand::Search: append(Evaluate(*sub, line, mode)); break;
            case SubCommand::CounterValue: append(Convert(Bytes(sub->CounterText()), mode)); break;
            case SubCommand::UpperCase: mode = 1; break;
            case SubCommand::LowerCase: mode = 2; break;
            case SubCommand::Capitalized: mode = 3; break;
            case SubCommand::NormalCase: mode = 0; break;
            case SubCommand::LeftBracket: out.push_back('['); break;
            case SubCommand::RightBracket: out.push_back(']'); break;
            case SubCommand::Semicolon: out.push_back(';'); break;
            }
        }
        return out;
    }
};

bool IsUtf8(std::string_view bytes)
{
    Text ignored;
    return DecodeAll(bytes, ignored);
}

// Upper, Lower and Capitalized in place (by blocks where the processor
// takes them) on valid UTF-8 `line`, against the reference code point by
// code point.
void CheckInPlace(std::string_view line, const Reference& reference)
{
    Text chars;
    if (!DecodeAll(line, chars))
        return;
    for (CaseMode mode : {CaseMode::Upper, CaseMode::Lower}) {
        std::string expected;
        std::size_t stop = 0;
        for (std::uint32_t c : chars) {
            const std::string before = Encode({c}, true);
            const std::string after = Encode({mode == CaseMode::Upper ? reference.Upper(c) : reference.Lower(c)}, true);
            // "ı" takes two bytes and its upper case "I" one, so for "aıb" the loop stops after
            // one byte and expects "Aıb".
            if (after.size() != before.size())
                break;
            expected += after;
            stop += before.size();
        }
        expected += line.substr(stop);
        std::string text(line);
        Check(ConvertUnicodeInPlace(text.data(), text.size(), mode) == stop);
        Check(text == expected);
    }
    // Capitalized over copies of the line, at least two and enough for
    // blocks, as lines that each start their words afresh.
    const Text capitalized = reference.Convert(chars, 3);
    // The copies and their line ends come to at least 160 bytes: a line of 9 bytes gives 160 / 10
    // + 1 = 17 copies, 169 bytes in all. A line of 200 would give one, so the minimum of two still
    // puts a line end in the text.
    const std::size_t copies = std::max<std::size_t>(2, 160 / (line.size() + 1) + 1);
    std::string text;
    std::string expected;
    std::size_t stop = 0;
    bool stopped = false;
    for (std::size_t copy = 0; copy < copies; ++copy) {
        // The text is built in full even after the stop, because the unconverted tail is taken
        // from it below.
        text += std::string(line) + (copy + 1 < copies ? "\n" : "");
        for (std::size_t i = 0; i < chars.size() && !stopped; ++i) {
            const std::string before = Encode({chars[i]}, true);
            const std::string after = Encode({capitalized[i]}, true);
            stopped = after.size() != before.size();
            if (!stopped) {
                expected += after;
                stop += before.size();
            }
        }
        // A line end counts as converted only while nothing has stopped the run; after that it
        // belongs to the tail.
        if (!stopped && copy + 1 < copies) {
            expected += '\n';
            ++stop;
        }
    }
    expected += text.substr(stop);
    // The text begins a line, so its first character must be treated as the start of a word.
    WordState state = WordState::WordStart;
    Check(CapitalizeUnicodeInPlace(text.data(), text.size(), state) == stop);
    Check(text == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view commandText = input.substr(0, newline);
    std::vector<std::string_view> lines;
    if (newline != std::string_view::npos) {
        std::string_view rest = input.substr(newline + 1);
        // Text after the eighth line is ignored, which bounds the work for one input. An input
        // ending in a line end adds an empty last line.
        while (lines.size() < 8) {
            const std::size_t end = rest.find('\n');
            lines.push_back(rest.substr(0, end));
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }

    // This comes before Parse so that the lines are checked even when the command is refused.
    for (std::string_view line : lines)
        CheckInPlace(line, Reference{true, true});
    Command command;
    if (!command.Parse(commandText)) {
        // A refusal must give a reason and a position inside the text or just past its end.
        Check(command.Error().position <= commandText.size() && !command.Error().reason.empty());
        return 0;
    }
    const bool commandIsUtf8 = IsUtf8(commandText);
    for (bool keep : {true, false}) {
        command.SetKeepLineIfNoMatch(keep);
        // Both passes start from the same counters; within a pass they carry on from line to line.
        command.ResetCounters();
        std::string output;
        for (std::string_view line : lines) {
            // One invalid byte in the command makes all lines count as bytes; one in a line
            // affects that line alone.
            const Reference reference{commandIsUtf8 && IsUtf8(line), keep};
            // The expected line is worked out first, while the counters still stand where
            // Transform will find them.
            const std::string expected = Encode(reference.Transform(command, reference.Chars(line)),
                                                reference.codePoints);
            command.Transform(line, output);
            Check(output == expected);
            // Only code points promise valid output: in bytes mode a range may cut a sequence in
            // two.
            if (reference.codePoints)
                Check(IsUtf8(output));
        }
    }
    return 0;
}
