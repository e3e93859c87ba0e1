#include "files/file_list.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "files/path_text.h"
#include "files/text_lines.h"

namespace {

// `path` as written, put after `folder` when relative; the system resolves it.
std::string Joined(const std::string& folder, const std::string& path)
{
    return !path.empty() && path[0] == '/' ? path : folder + "/" + path;
}

// The absolute name of the regular file (or, with `folders`, the folder)
// that `path` names; false when it names none.
bool RegularFileNamed(FileSystem& system, const std::string& path, bool folders, std::string& resolved)
{
    if (path.find('\0') != std::string::npos)
        return false;  // no file name holds a NUL byte
    struct stat info;
    return system.StatAt(AT_FDCWD, path.c_str(), info, 0) == 0 &&
           (S_ISREG(info.st_mode) || (folders && S_ISDIR(info.st_mode))) && system.Resolve(path, resolved);
}

std::string ListFolder(FileSystem& system, const std::string& listPath)
{
    const std::string directory = DirectoryPart(listPath);
    const std::string written = directory.empty() ? CurrentDirectory() : Joined(CurrentDirectory(), directory);
    std::string resolved;
    return system.Resolve(written, resolved) ? resolved : written;
}

}  // namespace

FileList ReadListFile(const std::string& listPath, ProblemReporter& reporter, FileSystem& system, bool folders)
{
    FileList list;
    list.folder = ListFolder(system, listPath);

    TextLines lines;
    std::string reason;
    if (!lines.Load(listPath, reason, system)) {
        reporter.FileError(FileErrorKind::OpenFailed, listPath, reason);
        return list;
    }
    list.status = lines.Empty() ? FileListStatus::Empty : FileListStatus::Read;
    for (std::size_t index = 0; index < lines.Count(); ++index) {
        const std::string line(lines.Line(index));
        if (line.empty())
            continue;
        std::string resolved;
        if (RegularFileNamed(system, Joined(list.folder, line), folders, resolved))
            list.paths.push_back(resolved);
        else {
            reporter.FileError(FileErrorKind::SourceMissing, line, {});
            list.missing.push_back(line);
        }
    }
    return list;
}
