#include "files/line_stream_transform.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "language/command.h"
#include "language/evaluation.h"
#include "language/utf8_text.h"
#include "files/case_run_converter.h"
#include "files/fork_join_crew.h"
#include "files/line_reader.h"
#include "files/output_buffer.h"

namespace {

// Lines worth sharing among a crew's threads are read this many bytes for
// each thread at a time (measured best of 64 KiB to 512 KiB): fewer hand-overs
// than with one block in all, while each thread's piece stays in its cache.
constexpr std::size_t kSharedBlockPerThread = std::size_t(1) << 17;

// A run of LF-ended lines that all come out whole in case `mode`, through
// `converter`: as bytes where the command takes no UTF-8 or the run is
// ASCII, else each line as UTF-8 where it is valid.
void CopyRun(char* lines, std::size_t size, KnownText known, Command& command, CaseMode mode,
             CaseRunConverter& converter, OutputBuffer& output)
{
    using Text = CaseRunConverter::Text;
    Text text = Text::Utf8WhereValid;
    if (mode == CaseMode::Normal || !command.TakesUtf8() || known == KnownText::Ascii)
        text = Text::Bytes;
    else if (known == KnownText::ValidUtf8)
        text = Text::Utf8;
    converter.ConvertAndWrite(lines, size, text, output);
}

// Lines that come out as they are, bar their case: whole runs of LF-ended
// lines go at once, the rest line by line.
StreamOutcome CopyLineStream(LineReader& reader, Command& command, CaseMode mode, OutputBuffer& output,
                             ForkJoinCrew* crew)
{
    CaseRunConverter converter(mode, crew);
    LineBuffer& block = output.Block();
    char* lines = nullptr;
    std::size_t size = 0;
    std::string_view line;
    for (;;) {
        if (reader.NextLfLines(lines, size)) {
            CopyRun(lines, size, reader.Known(std::string_view(lines, size)), command, mode, converter, output);
            if (crew && converter.Shared())
                reader.WidenBlocks(kSharedBlockPerThread * crew->Threads());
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
                                  bool* lastLineEnded, ForkJoinCrew* crew)
{
    if (lastLineEnded)
        *lastLineEnded = false;
    CaseMode mode = CaseMode::Normal;
    // Copied lines come out empty only when they are, and a last line is not.
    // Their runs are checked for UTF-8 where they are converted.
    if (command.CopiesLines(mode))
        return CopyLineStream(reader, command, mode, output, crew);
    // Which lines are UTF-8 is found out once per block, not line by line.
    if (command.CountsCharacters() && command.TakesUtf8())
        reader.CheckUtf8Lines();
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
