/*
 * Builds the text for the totals of a scan, with grouped digits and singular or plural wording.
 */
#include "files/change_totals.h"

std::string GroupedNumber(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    // Works from the right: 1234567 becomes 1234,567, then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string ChangeTotalText(std::uint64_t lines, std::uint64_t changedFiles, std::uint64_t files)
{
    return GroupedNumber(lines) + (lines == 1 ? " line changes in " : " lines change in ") +
           GroupedNumber(changedFiles) + " of " + GroupedNumber(files) + (files == 1 ? " file" : " files");
}
