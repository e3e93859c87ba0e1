#pragma once

#include <cstdint>

class PreviewLines;

// The line ends a file uses, as the status bar names them.
enum class LineEnds : unsigned char { Unknown, Lf, CrLf, Cr, Mixed };

// The ends of up to `limit` lines from the first on. A line's end is only
// taken where the next line is known to start (or the mapped file to end),
// so lines read only in part never pass a CR for a CR LF.
LineEnds SurveyLineEnds(const PreviewLines& lines, std::uint64_t limit);

// "LF", "CR LF", "CR", "mixed", or "" when unknown.
const char* LineEndsName(LineEnds ends);
