// Feeds arbitrary command texts and lines through Parse and Transform in
// bytes mode (utf8_transform_fuzzer covers the UTF-8 lines).
// Input layout: a command text, then lines, separated by '\n'; the first
// byte chooses the row used for PlaceCountersAtRow.
#include "language/command.h"
#include "language/sub_command.h"
#include "reference_range.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t maxLines = 8;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<std::string_view> SplitLines(std::string_view rest)
{
    std::vector<std::string_view> lines;
    while (!rest.empty() && lines.size() < maxLines) {
        const std::size_t newline = rest.find('\n');
        lines.push_back(rest.substr(0, newline));
        if (newline == std::string_view::npos)
            break;
        rest.remove_prefix(newline + 1);
    }
    if (lines.empty())
        lines.push_back({});
    return lines;
}

// A plain, copying evaluation straight from the rules of the language, to
// compare the real one with. Case mode: 0 normal, 1 upper, 2 lower, 3 capitalized.
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Capitalized: the first character goes up; a letter goes up after a
// non-letter that is not the first character, otherwise down.
std::string Convert(std::string text, int mode)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (mode == 1)
            text[i] = Upper(text[i]);
        else if (mode == 2)
            text[i] = Lower(text[i]);
        else if (mode == 3 && i == 0)
            text[i] = Upper(text[i]);
        else if (mode == 3 && IsLetter(text[i]))
            text[i] = i >= 2 && !IsLetter(text[i - 1]) ? Upper(text[i]) : Lower(text[i]);
    }
    return text;
}

std::string Evaluate(const SubCommand& sub, std::string line, int mode, bool keep);

std::string EvaluateRange(const SubCommand& sub, std::string line, int mode, bool keep)
{
    if (sub.Inner())
        line = Evaluate(*sub.Inner(), line, mode, keep);
    return Convert(ReferenceRange(sub.GetRange(), line), mode);
}

std::string EvaluateSearch(const SubCommand& sub, std::string line, int mode, bool keep)
{
    if (sub.Inner())
        line = Evaluate(*sub.Inner(), line, mode, keep);
    const SubCommand::SearchFields& f = sub.GetSearch();
    std::size_t match = f.forward ? line.find(f.pattern) : line.rfind(f.pattern);
    for (std::uint32_t i = 1; i < f.occurrence && match != std::string::npos; ++i)
        match = f.forward ? line.find(f.pattern, match + 1)
                          : (match == 0 ? std::string::npos : line.rfind(f.pattern, match - 1));
    if (match == std::string::npos)
        return keep ? line : std::string();
    return Convert(f.takeAfter ? line.substr(match + f.pattern.size()) : line.substr(0, match), mode);
}

std::string Evaluate(const SubCommand& sub, std::string line, int mode, bool keep)
{
    if (sub.GetKind() == SubCommand::Range)
        return EvaluateRange(sub, line, mode, keep);
    return EvaluateSearch(sub, line, mode, keep);
}

// The line the command is about to produce, counters as they stand now.
std::string ReferenceTransform(const Command& command, const std::string& line, bool keep)
{
    std::string out;
    int mode = 0;
    for (const auto& sub : command.SubCommands()) {
        switch (sub->GetKind()) {
        case SubCommand::Literal: out += Convert(sub->GetText(), mode); break;
        case SubCommand::Range:
        case SubCommand::Search: out += Evaluate(*sub, line, mode, keep); break;
        case SubCommand::CounterValue: out += Convert(sub->CounterText(), mode); break;
        case SubCommand::UpperCase: mode = 1; break;
        case SubCommand::LowerCase: mode = 2; break;
        case SubCommand::Capitalized: mode = 3; break;
        case SubCommand::NormalCase: mode = 0; break;
        case SubCommand::LeftBracket: out += '['; break;
        case SubCommand::RightBracket: out += ']'; break;
        case SubCommand::Semicolon: out += ';'; break;
        }
    }
    return out;
}

// Transforms every line in order from freshly reset counters.
std::vector<std::string> TransformAll(Command& command, const std::vector<std::string_view>& lines)
{
    command.ResetCounters();
    std::vector<std::string> results;
    std::string output;
    for (std::string_view line : lines) {
        command.Transform(line, output);
        results.push_back(output);
    }
    return results;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t row = data[0];
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t newline = input.find('\n');
    const std::string_view commandText = input.substr(0, newline);
    const std::vector<std::string_view> lines =
        SplitLines(newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1));

    Command command;
    command.SetCharacters(Characters::Bytes);
    if (!command.Parse(commandText))
        return 0;

    for (bool keep : {true, false}) {
        command.SetKeepLineIfNoMatch(keep);
        const std::vector<std::string> sequential = TransformAll(command, lines);

        command.ResetCounters();
        std::string output;
        for (std::string_view line : lines) {
            const std::string expected = ReferenceTransform(command, std::string(line), keep);
            command.Transform(line, output);
            Check(output == expected);
        }

        // Placing the counters at row k, then transforming, equals the k-th sequential result.
        for (std::size_t k = 0; k < lines.size(); ++k) {
            command.PlaceCountersAtRow(k);
            command.Transform(lines[k], output);
            Check(output == sequential[k]);
        }
        command.PlaceCountersAtRow(row << (row % 32));
        command.Transform(lines[0], output);
    }

    // A whole-line range copies the line; a fresh parse of the same text behaves the same.
    Command copy;
    copy.SetCharacters(Characters::Bytes);
    Check(copy.Parse("[T]"));
    std::string output;
    for (std::string_view line : lines) {
        copy.Transform(line, output);
        Check(output == line);
    }
    Check(copy.Parse(commandText));
    command.SetKeepLineIfNoMatch(true);
    Check(TransformAll(copy, lines) == TransformAll(command, lines));
    return 0;
}
