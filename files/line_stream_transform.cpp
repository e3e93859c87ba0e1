#include "files/line_stream_transform.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "language/command.h"
#include "language/evaluation.h"
#include "language/unicode_case.h"
#include "language/utf8_text.h"
#include "files/line_reader.h"
#include "files/output_buffer.h"

namespace {

// A run of LF-ended lines, one by one.
void TransformEachLine(std::string_view run, Command& command, OutputBuffer& output)
{
    while (!run.empty()) {
        const std::size_t lf = run.find('\n');
        command.TransformAppend(run.substr(0, lf), output.Block());
        output.EndLine();
        run.remove_prefix(lf + 1);
    }
}

// A run of LF-ended lines that all come out whole in case `mode`: ASCII (or
// bytes) in place and written from there; valid UTF-8 as one text, since the
// mappings go code point by code point, in place as far as they keep each
// code point's length and composed in the block from there on; else line by
// line, each line deciding for itself.
void CopyRun(char* lines, std::size_t size, KnownText known, Command& command, CaseMode mode,
             OutputBuffer& output)
{
    const std::string_view run(lines, size);
    if (mode == CaseMode::Normal || !command.TakesUtf8() || known == KnownText::Ascii) {
        ConvertCase(lines, size, mode);
        output.WriteThrough(run);
    } else if (known == KnownText::ValidUtf8) {
        const std::size_t inPlace = ConvertUnicodeInPlace(lines, size, mode);
        output.WriteThrough(run.substr(0, inPlace));
        if (inPlace < size) {
            AppendConverted(run.substr(inPlace), mode, true, output.Block());
            output.WriteIfFull();
        }
    } else {
        TransformEachLine(run, command, output);
    }
}

// Lines that come out as they are, bar their case: whole runs of LF-ended
// lines go at once, the rest line by line.
StreamOutcome CopyLineStream(LineReader& reader, Command& command, CaseMode mode, OutputBuffer& output)
{
    LineBuffer& block = output.Block();
    char* lines = nullptr;
    std::size_t size = 0;
    std::string_view line;
    for (;;) {
        if (reader.NextLfLines(lines, size)) {
            CopyRun(lines, size, reader.Known(std::string_view(lines, size)), command, mode, output);
        } else if (reader.Next(line)) {
            command.TransformAppend(line, block, reader.Known(line));
            output.EndLine(reader.LineEnd());
        } else {
            break;
        }
        if (output.Failed())
            return StreamOutcome::WriteFailed;
        if (reader.NotUtf8())
            return StreamOutcome::NotUtf8;
    }
    return reader.Failed() ? StreamOutcome::ReadFailed : StreamOutcome::Done;
}

}  // namespace

StreamOutcome TransformLineStream(LineReader& reader, Command& command, OutputBuffer& output,
                                  bool* lastLineEnded)
{
    if (lastLineEnded)
        *lastLineEnded = false;
    // Which lines are UTF-8 is found out once per block, not line by line.
    if (command.CountsCharacters() && command.TakesUtf8())
        reader.CheckUtf8Lines();
    CaseMode mode = CaseMode::Normal;
    // Copied lines come out empty only when they are, and a last line is not.
    if (command.CopiesLines(mode))
        return CopyLineStream(reader, command, mode, output);
    std::string_view line;
    std::string_view fileEnd = reader.LineEnd();  // "\n" before the first line
    while (reader.Next(line)) {
        const std::uint64_t before = output.Produced();
        command.TransformAppend(line, output.Block(), reader.Known(line));
        std::string_view end = reader.LineEnd();
        if (!end.empty()) {
            fileEnd = end;
        } else if (output.Produced() == before) {
            end = fileEnd;
            if (lastLineEnded)
                *lastLineEnded = true;
        }
        output.EndLine(end);
        if (output.Failed())
            return StreamOutcome::WriteFailed;
        if (reader.NotUtf8())
            return StreamOutcome::NotUtf8;
    }
    return reader.Failed() ? StreamOutcome::ReadFailed : StreamOutcome::Done;
}
