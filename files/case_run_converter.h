#pragma once

#include <cstddef>
#include <deque>

#include "language/case_mode.h"
#include "language/line_buffer.h"

class ForkJoinCrew;
class OutputBuffer;

// Converts the case of runs of whole LF-ended lines and writes them out:
// in place as far as each mapping keeps the length of what it maps, and,
// with a crew, a piece of the run on each of its threads at once. The
// output is the run converted line by line, whatever the pieces.
class CaseRunConverter {
public:
    // How the lines of a run are taken: by 8-bit rules (only A to Z change
    // case); as valid UTF-8; or each line as UTF-8 where it is valid, which
    // the converter finds out.
    enum class Text { Bytes, Utf8, Utf8WhereValid };

    // `crew` may be null (one piece a run); it must outlive the converter.
    CaseRunConverter(CaseMode mode, ForkJoinCrew* crew);

    // `lines`, `size` bytes of lines that each end in LF, converted and
    // written to `output`. The bytes are changed where they lie.
    void ConvertAndWrite(char* lines, std::size_t size, Text text, OutputBuffer& output);
    // Whether the last run was shared among threads.
    bool Shared() const { return lastPieces > 1; }

private:
    struct Piece {
        char* lines = nullptr;
        std::size_t size = 0;
        std::size_t inPlace = 0;  // bytes converted where they lie
        LineBuffer rest;          // the converted bytes after those
    };

    std::size_t Split(char* lines, std::size_t size, Text text);
    void Convert(Piece& piece, Text text) const;
    void ConvertLines(Piece& piece) const;
    void ConvertPart(Piece& piece, std::size_t from, std::size_t size, bool unicode) const;
    void Write(std::size_t count, OutputBuffer& output) const;

    CaseMode mode;
    ForkJoinCrew* crew;
    std::deque<Piece> pieces;  // their buffers stay where they are
    std::size_t lastPieces = 0;
};
