#pragma once

#include <cstdint>
#include <string>

// A count with a comma between each group of three digits: "1,204".
std::string GroupedNumber(std::uint64_t number);

// The total of a look at every change: "412 lines change in 37 of 1,204 files"
// ("1 line changes in 1 of 1 file").
std::string ChangeTotalText(std::uint64_t lines, std::uint64_t changedFiles, std::uint64_t files);
