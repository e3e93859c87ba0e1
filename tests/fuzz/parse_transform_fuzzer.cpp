// Feeds arbitrary command texts and lines through Parse and Transform.
// Input layout: a command text, then lines, separated by '\n'; the first
// byte chooses the row used for PlaceCountersAtRow.
#include "language/command.h"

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
    if (!command.Parse(commandText))
        return 0;

    for (bool keep : {true, false}) {
        command.SetKeepLineIfNoMatch(keep);
        const std::vector<std::string> sequential = TransformAll(command, lines);

        // Placing the counters at row k, then transforming, equals the k-th sequential result.
        std::string output;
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
