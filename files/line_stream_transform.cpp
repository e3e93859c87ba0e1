#include "files/line_stream_transform.h"

#include <string>
#include <string_view>

#include "language/command.h"
#include "language/evaluation.h"
#include "files/line_reader.h"
#include "files/output_buffer.h"

namespace {

// Lines that come out as they are, bar their case: whole runs of LF-ended
// lines are converted where they were read and written from there, the rest
// go line by line.
StreamOutcome CopyLineStream(LineReader& reader, Command& command, CaseMode mode, OutputBuffer& output)
{
    LineBuffer& block = output.Block();
    char* lines = nullptr;
    std::size_t size = 0;
    std::string_view line;
    for (;;) {
        if (reader.NextLfLines(lines, size)) {
            ConvertCase(lines, size, mode);
            output.WriteThrough(std::string_view(lines, size));
        } else if (reader.Next(line)) {
            command.TransformAppend(line, block);
            output.EndLine();
        } else {
            break;
        }
        if (output.Failed())
            return StreamOutcome::WriteFailed;
    }
    return reader.Failed() ? StreamOutcome::ReadFailed : StreamOutcome::Done;
}

}  // namespace

StreamOutcome TransformLineStream(LineReader& reader, Command& command, OutputBuffer& output)
{
    CaseMode mode = CaseMode::Normal;
    if (command.CopiesLines(mode))
        return CopyLineStream(reader, command, mode, output);
    std::string_view line;
    while (reader.Next(line)) {
        command.TransformAppend(line, output.Block());
        output.EndLine();
        if (output.Failed())
            return StreamOutcome::WriteFailed;
    }
    return reader.Failed() ? StreamOutcome::ReadFailed : StreamOutcome::Done;
}
