#pragma once

#include <new>
#include <string>

#include "files/file_system.h"

// The real file system, except that opening a file called `name` (in a
// folder opened before, or by its whole path) throws
// std::bad_alloc, as a rewrite that runs out of memory does: before anything
// is written, so that the file must come out of the run as it went in. Safe
// for several threads.
class ThrowingFileSystem : public FileSystem {
public:
    explicit ThrowingFileSystem(std::string name) : name(std::move(name)) {}

    int Open(int directory, const char* path, int flags, mode_t mode) override
    {
        const std::string opened = path;
        const std::size_t slash = opened.rfind('/');
        if (opened.substr(slash == std::string::npos ? 0 : slash + 1) == name)
            throw std::bad_alloc();
        return FileSystem::Open(directory, path, flags, mode);
    }

private:
    const std::string name;
};
