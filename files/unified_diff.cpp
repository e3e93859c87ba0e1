/*
 * Turns a file's compared lines into unified diff text. Add gathers lines into a group until the
 * old text reaches an LF, and EndGroup hands the group on as changed or unchanged. Unchanged
 * groups become trailing context of the open hunk or wait in `recent` as possible leading context;
 * a change opens, extends or splits hunks. Lines must come in file order, with Finish called once
 * at the end, since it moves the output away.
 */
#include "files/unified_diff.h"

namespace {

constexpr std::uint64_t kContextLines = 3;
const char* const kNoNewline = "\\ No newline at end of file\n";

// Appends `marker` and one LF-ended line (or the file's last one without,
// marked as such).
void AppendDiffLine(std::string& to, char marker, std::string_view line)
{
    to.push_back(marker);
    to.append(line);
    if (line.empty() || line.back() != '\n') {
        to.push_back('\n');
        to.append(kNoNewline);
    }
}

// "start,count" of a hunk side, 1-based; an empty side names the line before it.
std::string Range(std::uint64_t start, std::uint64_t count)
{
    // `start` counts from 0, so for an empty side it already is the 1-based number of the line
    // before: start 4 gives "4,0" for count 0, "5" for count 1 and "5,3" for count 3.
    if (count == 0)
        return std::to_string(start) + ",0";
    if (count == 1)
        return std::to_string(start + 1);
    return std::to_string(start + 1) + "," + std::to_string(count);
}

}  // namespace

std::string DiffPathText(const std::string& path)
{
    bool plain = true;
    for (unsigned char c : path)
        plain = plain && c >= 0x20 && c != 0x7F && c != '"' && c != '\\';
    if (plain)
        return path;
    std::string quoted = "\"";
    for (unsigned char c : path) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\a': quoted += "\\a"; break;
        case '\b': quoted += "\\b"; break;
        case '\t': quoted += "\\t"; break;
        case '\n': quoted += "\\n"; break;
        case '\v': quoted += "\\v"; break;
        case '\f': quoted += "\\f"; break;
        case '\r': quoted += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                // Three octal digits, the top two bits first and then three at a time: 0x1B
                // becomes \033.
                const char octal[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)), char('0' + (c & 7)), 0};
                quoted += octal;
            } else {
                quoted.push_back(static_cast<char>(c));
            }
        }
    }
    return quoted + "\"";
}

UnifiedDiff::UnifiedDiff(const std::string& path) : path(path) {}

void UnifiedDiff::Add(const ComparedLine& line)
{
    groupOld.append(line.before);
    groupOld.append(line.end);
    groupNew.append(line.after);
    groupNew.append(line.newEnd);
    if (line.Changed()) {
        groupChanged = true;
        ++changedLines;
    }
    // The old line end decides, so groups follow the old file's lines; a CRLF closes one too.
    if (!line.end.empty() && line.end.back() == '\n')
        EndGroup();
}

void UnifiedDiff::EndGroup()
{
    if (groupChanged)
        AddChanged();
    else
        AddUnchanged();
    groupOld.clear();
    groupNew.clear();
    groupChanged = false;
}

void UnifiedDiff::AddUnchanged()
{
    if (inHunk && sinceChange < kContextLines) {
        FlushChanges();
        AppendContext(groupOld);
    } else {
        if (recent.size() == kContextLines)
            recent.erase(recent.begin());
        recent.push_back(Context{groupOld, oldLine, newLine});
    }
    ++sinceChange;
    ++oldLine;
    ++newLine;
}

void UnifiedDiff::AddChanged()
{
    // Six unchanged groups between two changes fit as three trailing and three leading lines of
    // context; with a seventh, `recent` has dropped one, so the hunk must close first.
    if (inHunk && sinceChange > 2 * kContextLines)
        EmitHunk();
    if (!inHunk)
        StartHunk();
    if (!recent.empty())
        FlushChanges();
    for (const Context& context : recent)
        AppendContext(context.text);
    recent.clear();

    AppendDiffLine(removed, '-', groupOld);
    ++hunkOldCount;
    std::string_view rest = groupNew;
    // The new text may hold several lines or none: "a\nb\n" moves the new side on by two, an empty
    // one leaves it where it is.
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        const std::size_t size = lf == std::string_view::npos ? rest.size() : lf + 1;
        AppendDiffLine(added, '+', rest.substr(0, size));
        rest.remove_prefix(size);
        ++hunkNewCount;
        ++newLine;
    }
    sinceChange = 0;
    ++oldLine;
}

void UnifiedDiff::StartHunk()
{
    inHunk = true;
    hunkOldStart = recent.empty() ? oldLine : recent.front().oldLine;
    hunkNewStart = recent.empty() ? newLine : recent.front().newLine;
    hunkOldCount = hunkNewCount = 0;
    hunk.clear();
}

void UnifiedDiff::AppendContext(const std::string& text)
{
    AppendDiffLine(hunk, ' ', text);
    ++hunkOldCount;
    ++hunkNewCount;
}

void UnifiedDiff::FlushChanges()
{
    // Adjacent changes pile up in both texts until here, so all their '-' lines come before their
    // '+' lines.
    hunk += removed;
    hunk += added;
    removed.clear();
    added.clear();
}

void UnifiedDiff::EmitHunk()
{
    FlushChanges();
    if (output.empty())
        output = "--- " + DiffPathText("a/" + path) + "\n+++ " + DiffPathText("b/" + path) + "\n";
    output += "@@ -" + Range(hunkOldStart, hunkOldCount) + " +" + Range(hunkNewStart, hunkNewCount) + " @@\n";
    output += hunk;
    hunk.clear();
    inHunk = false;
}

std::string UnifiedDiff::Finish()
{
    if (!groupOld.empty() || groupChanged)
        EndGroup();
    if (inHunk)
        EmitHunk();
    return std::move(output);
}
