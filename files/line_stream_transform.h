#pragma once

class Command;
class ForkJoinCrew;
class LineReader;
class OutputBuffer;

enum class StreamOutcome { Done, ReadFailed, WriteFailed, NotUtf8 };

// Passes every line of `reader` through `command` into `output`, each
// transformed line followed by the terminator it was read with (none after
// a last line that had none), so that [T] gives the input back byte for
// byte; stops at the first read or write failure, or as soon as a reader
// that watches for it finds a byte that is not UTF-8. Leaves the last block
// in `output` unflushed.
// A last line without terminator that comes out empty would be no line at
// all: it gets the terminator of the line before it ("\n" when it is the
// only one), so that the number of lines stays; `lastLineEnded`, when given,
// tells whether the output ends with a terminator for that reason. With a
// `crew`, commands that only change the case of whole lines share each
// block between its threads.
StreamOutcome TransformLineStream(LineReader& reader, Command& command, OutputBuffer& output,
                                  bool* lastLineEnded = nullptr, ForkJoinCrew* crew = nullptr);
