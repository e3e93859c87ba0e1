/*
 * Runs a command text over sample lines and returns the outputs, so that a test can state a case
 * as one expression. TransformOne wraps its line in a list of one and goes through TransformLines.
 */
#pragma once

#include "language/command.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// Parses `commandText` (failing the test when it does not parse) and
// transforms each line of `lines` in order.
inline std::vector<std::string> TransformLines(std::string_view commandText,
                                               const std::vector<std::string>& lines,
                                               bool keepLineIfNoMatch = true,
                                               Characters characters = Characters::Utf8WhereValid)
{
    // One Command serves all the lines, so state carried from one line to the next becomes visible
    // to the caller.
    Command command;
    command.SetKeepLineIfNoMatch(keepLineIfNoMatch);
    command.SetCharacters(characters);
    // EXPECT_TRUE, because the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(command.Parse(commandText)) << "command " << commandText;
    std::vector<std::string> results;
    std::string output;
    for (const std::string& line : lines) {
        command.Transform(line, output);
        results.push_back(output);
    }
    return results;
}

inline std::string TransformOne(std::string_view commandText, std::string_view line,
                                bool keepLineIfNoMatch = true,
                                Characters characters = Characters::Utf8WhereValid)
{
    return TransformLines(commandText, {std::string(line)}, keepLineIfNoMatch, characters).at(0);
}
