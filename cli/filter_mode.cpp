#include "cli/filter_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "language/command.h"
#include "files/file_descriptor.h"
#include "files/file_error.h"
#include "files/fork_join_crew.h"
#include "files/line_reader.h"
#include "files/line_stream_transform.h"
#include "files/output_buffer.h"
#include "files/regular_file.h"
#include "files/standard_descriptors.h"

namespace {

enum class InputResult { Done, Unreadable, OutputFailed };

// Every line keeps its own line end, and the last line of all stays without
// one if it had none. A line without one at the end of an input that other
// lines follow gets "\n", so that it does not run into the next line.
InputResult TransformInput(int fd, Command& command, OutputBuffer& output, bool& owesLineEnd,
                           ForkJoinCrew& crew)
{
    command.ResetCounters();
    LineReader reader(fd);
    if (owesLineEnd && reader.HasLine()) {
        output.Block().Push('\n');
        owesLineEnd = false;
    }
    bool lastLineEnded = false;
    const StreamOutcome outcome = TransformLineStream(reader, command, output, &lastLineEnded, &crew);
    if (!reader.HasLine() && reader.LineEnd().empty() && !lastLineEnded && !reader.Failed())
        owesLineEnd = true;
    switch (outcome) {
    case StreamOutcome::Done:
    case StreamOutcome::NotUtf8:  // this reader does not watch for it
        return InputResult::Done;
    case StreamOutcome::ReadFailed:
        return InputResult::Unreadable;
    case StreamOutcome::WriteFailed:
        break;
    }
    return InputResult::OutputFailed;
}

InputResult TransformFileNamed(const std::string& name, Command& command, OutputBuffer& output,
                               bool& owesLineEnd, ForkJoinCrew& crew)
{
    FileDescriptor file(open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        return InputResult::Unreadable;
    posix_fadvise(file.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return TransformInput(file.Get(), command, output, owesLineEnd, crew);
}

// A pipe holds 64 KiB by default: each block written into it would wait
// for the reader many times over. Grown to a whole block, the pipe lets this
// side go on transforming while the reader drains it. Best effort only.
void WidenOutputPipe(int fd, std::size_t blockSize)
{
#ifdef F_SETPIPE_SZ
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && fcntl(fd, F_GETPIPE_SZ) < static_cast<int>(blockSize))
        (void)fcntl(fd, F_SETPIPE_SZ, static_cast<int>(blockSize));
#else
    (void)fd;
    (void)blockSize;
#endif
}

int ReportOutputFailure()
{
    const std::string text = std::string("lnw: Error when writing to standard output: ") +
                             std::strerror(errno) + ".\n";
    (void)!write(STDERR_FILENO, text.data(), text.size());
    return 1;
}

}  // namespace

int RunFilter(Command& command, const std::vector<std::string>& files, ProblemReporter& reporter,
              unsigned threads)
{
    // It holds /dev/null now, which would take every line without a word.
    if (StandardDescriptorWasClosed(STDOUT_FILENO)) {
        errno = EBADF;
        return ReportOutputFailure();
    }
    WidenOutputPipe(STDOUT_FILENO, OutputBuffer::kDefaultBlockSize);
    OutputBuffer output(STDOUT_FILENO);
    ForkJoinCrew crew(threads > 0 ? threads - 1 : 0);
    bool owesLineEnd = false;
    if (files.empty()) {
        InputResult result = TransformInput(STDIN_FILENO, command, output, owesLineEnd, crew);
        const int readError = errno;
        if (result == InputResult::OutputFailed || !output.Flush())
            return ReportOutputFailure();
        if (result == InputResult::Unreadable) {
            reporter.FileError(FileErrorKind::OpenFailed, "standard input", SystemReason(readError));
            return 1;
        }
        return 0;
    }

    int status = 0;
    for (const std::string& name : files) {
        InputResult result = TransformFileNamed(name, command, output, owesLineEnd, crew);
        if (result == InputResult::OutputFailed)
            return ReportOutputFailure();
        if (result == InputResult::Unreadable) {
            // Worded as the in-place mode words a file that is not there.
            if (errno == ENOENT)
                reporter.FileError(FileErrorKind::SourceMissing, name, {});
            else
                reporter.FileError(FileErrorKind::OpenFailed, name, SystemReason(errno));
            status = 1;
        }
    }
    return output.Flush() ? status : ReportOutputFailure();
}
