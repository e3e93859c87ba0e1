/*
 * Splits paths by their text alone, and asks the system only for the working directory and for
 * resolved names, where a failed lookup falls back to joining text.
 */
#include "files/path_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

std::string CurrentDirectory()
{
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(&buffer[0], buffer.size()) != nullptr) {
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::string DirectoryPart(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // For "/a" the slash is at 0, and a plain cut would give "", the answer for a bare name.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ResolvedPath(const std::string& path)
{
    // c_str() would end at an embedded NUL, and realpath would then resolve a shorter, different
    // path.
    if (path.find('\0') == std::string::npos) {
        std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
        if (resolved)
            return resolved.get();
    }
    return !path.empty() && path[0] == '/' ? path : CurrentDirectory() + "/" + path;
}
