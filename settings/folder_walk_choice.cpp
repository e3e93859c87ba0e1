/*
 * Turns the choices of the Add folder dialog into the rules of a walk, splitting the typed pattern
 * lists on the way.
 */
#include "settings/folder_walk_choice.h"

WalkRules WalkRulesOf(const FolderWalkChoice& choice)
{
    WalkRules rules;
    rules.recursive = choice.subfolders;
    rules.include = SplitPatterns(choice.include);
    rules.exclude = SplitPatterns(choice.exclude);
    rules.hidden = choice.hidden;
    rules.ignoreFiles = choice.ignoreFiles;
    // The sense is reversed here: the choice says what to skip, the rule what to take.
    rules.binary = !choice.skipBinary;
    return rules;
}

std::vector<std::string> SplitPatterns(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    std::vector<std::string> patterns;
    std::string pattern;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == '\\' && at + 1 < bytes.size()) {
            // The escape stays: the pattern reads it as git does.
            pattern += c;
            pattern += bytes[++at];
        } else if (c == ' ' || c == '\t') {
            if (!pattern.empty())
                patterns.push_back(pattern);
            pattern.clear();
        } else {
            pattern += c;
        }
    }
    if (!pattern.empty())
        patterns.push_back(pattern);
    return patterns;
}
