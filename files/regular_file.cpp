/*
 * Opens files for reading through a FileSystem, checks the opened descriptor rather than the name,
 * and puts each failure into words for the caller.
 */
#include "files/regular_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

const char* const kNotARegularFile = "Not a regular file";
const char* const kNameChanged = "The name was given to another file while this one was being rewritten";
const char* const kReadOnly = "The file is read-only";

std::string SystemReason(int error)
{
    return std::strerror(error);
}

FileDescriptor OpenRegularFile(FileSystem& system, int directory, const std::string& name, int extraFlags,
                               struct stat& info, std::string& reason)
{
    if (name.find('\0') != std::string::npos) {
        reason = SystemReason(ENOENT);  // no file name holds a NUL byte
        return FileDescriptor();
    }
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that the type check
    // below is reached.
    FileDescriptor file(system.Open(directory, name.c_str(),
                                    O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags));
    if (!file.IsOpen()) {
        reason = SystemReason(errno);
        return file;
    }
    if (system.Stat(file.Get(), info) != 0) {
        reason = SystemReason(errno);
        return FileDescriptor();
    }
    if (!S_ISREG(info.st_mode)) {
        reason = kNotARegularFile;
        return FileDescriptor();
    }
    // Only the open needed O_NONBLOCK. F_SETFL replaces the status flags together, so the others
    // are read first and written back.
    const int flags = fcntl(file.Get(), F_GETFL);
    if (flags != -1)
        (void)fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return file;
}
