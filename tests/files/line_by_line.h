#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/characters.h"
#include "language/command.h"

// The lines one by one through Command::Transform, as the general path of
// the stream transform takes them, each followed by "\n".
inline std::string LineByLine(const std::vector<std::string>& lines, const std::string& commandText,
                              Characters characters = Characters::Utf8WhereValid)
{
    Command command;
    command.SetCharacters(characters);
    EXPECT_TRUE(command.Parse(commandText));
    std::string all;
    std::string output;
    for (const std::string& line : lines) {
        command.Transform(line, output);
        all += output + "\n";
    }
    return all;
}
