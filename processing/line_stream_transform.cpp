/*
 * Feeds each line of the reader through a command straight into the output block, stopping at the
 * first write failure.
 */
#include "processing/line_stream_transform.h"

#include <string>
#include <string_view>

#include "language/command.h"
#include "processing/line_reader.h"
#include "processing/output_buffer.h"

StreamOutcome TransformLineStream(LineReader& reader, Command& command, OutputBuffer& output)
{
    std::string_view line;
    while (reader.Next(line)) {
        command.TransformAppend(line, output.Block());
        output.EndLine();
        if (output.Failed())
            return StreamOutcome::WriteFailed;
    }
    // Next() ends the loop for a read error too, so Failed() decides.
    return reader.Failed() ? StreamOutcome::ReadFailed : StreamOutcome::Done;
}
