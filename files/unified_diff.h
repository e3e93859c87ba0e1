#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/line_changes.h"

// The unified diff of one file from its lines as a command leaves them,
// handed on one by one in order: "--- a/PATH", "+++ b/PATH", then hunks with
// three lines of context, that `patch -p1` and `git apply` turn into the new
// bytes exactly. Diff tools end lines at LF only, so a line ended by a lone
// CR is joined with the lines after it up to the next LF; a file's last
// line without LF gets "\ No newline at end of file".
class UnifiedDiff {
public:
    // `path` is the file's name as the diff gives it after "a/" and "b/".
    explicit UnifiedDiff(const std::string& path);

    // The next line of the file (every line, changed or not).
    void Add(const ComparedLine& line);

    // Ends the file and gives its whole diff, empty when nothing changed.
    std::string Finish();

    // Lines (as the command takes them) that change so far.
    std::uint64_t ChangedLines() const { return changedLines; }

private:
    struct Context {
        std::string text;
        std::uint64_t oldLine;
        std::uint64_t newLine;
    };

    void EndGroup();
    void AddUnchanged();
    void AddChanged();
    void StartHunk();
    void AppendContext(const std::string& text);
    void FlushChanges();
    void EmitHunk();

    std::string path;
    std::string output;
    std::uint64_t changedLines = 0;

    // The lines up to the next LF: old and new bytes, and whether any changed.
    std::string groupOld;
    std::string groupNew;
    bool groupChanged = false;

    std::uint64_t oldLine = 0;  // of the group, counted in LF-ended lines from 0
    std::uint64_t newLine = 0;
    std::vector<Context> recent;  // up to three unchanged groups not yet in a hunk
    std::uint64_t sinceChange = 0;  // unchanged groups since the last change

    bool inHunk = false;
    std::uint64_t hunkOldStart = 0;
    std::uint64_t hunkNewStart = 0;
    std::uint64_t hunkOldCount = 0;
    std::uint64_t hunkNewCount = 0;
    std::string hunk;
    std::string removed;  // the '-' lines of the change in progress
    std::string added;    // its '+' lines
};

// A path as a diff header gives it (with its "a/" or "b/"): in double quotes with C escapes when it
// holds a control character, a '"' or a '\', as git writes it.
std::string DiffPathText(const std::string& path);
