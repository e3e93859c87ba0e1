#include "files/case_run_converter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "language/evaluation.h"
#include "language/line_text.h"
#include "language/unicode_case.h"
#include "language/utf8_text.h"
#include "files/fork_join_crew.h"
#include "files/output_buffer.h"

namespace {

// Calls `each` with every LF-ended line of `lines`, its LF left out.
template <typename Each>
void ForEachLine(char* lines, std::size_t size, Each each)
{
    char* const end = lines + size;
    while (lines != end) {
        char* const lf = static_cast<char*>(std::memchr(lines, '\n', static_cast<std::size_t>(end - lines)));
        each(lines, static_cast<std::size_t>(lf - lines));
        lines = lf + 1;
    }
}

// Valid UTF-8 lines Capitalized into `out`, the first one going on from
// `state`, the others from their start.
void CapitalizeRest(char* lines, std::size_t size, WordState state, LineBuffer& out)
{
    ForEachLine(lines, size, [&](char* line, std::size_t length) {
        AppendUnicodeConverted(std::string_view(line, length), CaseMode::Capitalized, out, state);
        out.Push('\n');
        state = WordState::WordStart;
    });
}

}  // namespace

CaseRunConverter::CaseRunConverter(CaseMode mode, ForkJoinCrew* crew) : mode(mode), crew(crew) {}

void CaseRunConverter::ConvertAndWrite(char* lines, std::size_t size, Text text, OutputBuffer& output)
{
    const std::size_t count = Split(lines, size, text);
    lastPieces = count;
    if (count == 0)
        return;
    if (count == 1)
        Convert(pieces[0], text);
    else
        crew->Run(count, [this, text](std::size_t index) { Convert(pieces[index], text); });
    Write(count, output);
}

// Pieces of about the same size, each of whole lines; ASCII letters of
// upper or lower case go at the speed of memory, not worth sharing.
std::size_t CaseRunConverter::Split(char* lines, std::size_t size, Text text)
{
    const bool heavy = text != Text::Bytes || mode == CaseMode::Capitalized;
    const std::size_t threads = crew && heavy ? crew->Threads() : 1;
    const std::size_t wanted =
        threads == 1 ? 1 : std::max<std::size_t>(1, std::min(threads, size / crew->LeastPiece()));
    while (pieces.size() < wanted)
        pieces.emplace_back();
    std::size_t count = 0;
    std::size_t from = 0;
    for (std::size_t i = 1; i <= wanted && from < size; ++i) {
        std::size_t to = size;
        if (i < wanted) {
            const std::size_t aim = std::max(from + 1, size / wanted * i);
            to = static_cast<std::size_t>(
                static_cast<char*>(std::memchr(lines + aim - 1, '\n', size - (aim - 1))) - lines + 1);
        }
        pieces[count].lines = lines + from;
        pieces[count].size = to - from;
        ++count;
        from = to;
    }
    return count;
}

void CaseRunConverter::Convert(Piece& piece, Text text) const
{
    piece.rest.Clear();
    piece.inPlace = 0;
    const bool unicode = text == Text::Utf8 ||
                         (text == Text::Utf8WhereValid &&
                          FirstInvalidUtf8(std::string_view(piece.lines, piece.size)) == piece.size);
    if (unicode || text == Text::Bytes)
        ConvertPart(piece, 0, piece.size, unicode);
    else
        ConvertLines(piece);
}

// Each line as UTF-8 where it is valid UTF-8, else by 8-bit rules.
void CaseRunConverter::ConvertLines(Piece& piece) const
{
    ForEachLine(piece.lines, piece.size, [&](char* line, std::size_t length) {
        const std::string_view text(line, length);
        const bool unicode = ClassifyLine(text) == LineText::Utf8;
        ConvertPart(piece, static_cast<std::size_t>(line - piece.lines), length + 1, unicode);
    });
}

// Converts the lines from `from` on, `size` bytes, after all before them:
// where they lie as long as every conversion so far kept its length, else
// into the rest. Capitalized starts again at each line, and as UTF-8 may
// change lengths anywhere; upper and lower case as UTF-8 seldom change a
// length, so they go in place up to the first code point that does.
void CaseRunConverter::ConvertPart(Piece& piece, std::size_t from, std::size_t size, bool unicode) const
{
    char* const lines = piece.lines + from;
    const bool inPlace = piece.inPlace == from;
    if (mode == CaseMode::Capitalized && unicode && inPlace) {
        WordState state = WordState::WordStart;
        const std::size_t converted = CapitalizeUnicodeInPlace(lines, size, state);
        piece.inPlace += converted;
        if (converted < size)
            CapitalizeRest(lines + converted, size - converted, state, piece.rest);
    } else if (mode == CaseMode::Capitalized && !inPlace) {
        ForEachLine(lines, size, [&](char* line, std::size_t length) {
            AppendConverted(std::string_view(line, length), mode, unicode, piece.rest);
            piece.rest.Push('\n');
        });
    } else if (mode == CaseMode::Capitalized) {
        ForEachLine(lines, size, [&](char* line, std::size_t length) { ConvertCase(line, length, mode); });
        piece.inPlace += size;
    } else if (!inPlace) {
        AppendConverted(std::string_view(lines, size), mode, unicode, piece.rest);
    } else if (unicode) {
        const std::size_t converted = ConvertUnicodeInPlace(lines, size, mode);
        piece.inPlace += converted;
        if (converted < size)
            AppendConverted(std::string_view(lines + converted, size - converted), mode, true, piece.rest);
    } else {
        ConvertCase(lines, size, mode);
        piece.inPlace += size;
    }
}

// What lies converted in place goes out from there, in one write where
// pieces follow each other whole.
void CaseRunConverter::Write(std::size_t count, OutputBuffer& output) const
{
    const char* spanStart = nullptr;
    std::size_t spanSize = 0;
    const auto writeSpan = [&] {
        if (spanSize > 0)
            output.WriteThrough(std::string_view(spanStart, spanSize));
        spanSize = 0;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Piece& piece = pieces[i];
        if (spanSize > 0 && spanStart + spanSize != piece.lines)
            writeSpan();
        if (spanSize == 0)
            spanStart = piece.lines;
        spanSize += piece.inPlace;
        if (piece.rest.Size() > 0) {
            writeSpan();
            output.WriteThrough(piece.rest.View());
        }
    }
    writeSpan();
}
