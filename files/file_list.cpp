#include "files/file_list.h"

#include <unistd.h>

#include "files/path_text.h"
#include "files/text_lines.h"

FileListStatus ReadFileListPaths(const std::string& listPath, std::vector<std::string>& paths,
                                 ProblemReporter& reporter)
{
    paths.clear();
    // Made absolute first, so that a relative list path still names the list
    // once its directory has become the working directory.
    const std::string absoluteList = AbsolutePath(listPath, CurrentDirectory());
    const std::string listDirectory = DirectoryPart(absoluteList);
    const bool moved = chdir(listDirectory.c_str()) == 0;
    const std::string base = moved ? CurrentDirectory() : listDirectory;

    TextLines lines;
    if (!lines.Load(absoluteList)) {
        reporter.FileError(FileErrorKind::OpenFailed, listPath);
        return FileListStatus::Unreadable;
    }
    if (lines.Empty())
        return FileListStatus::Empty;

    for (std::size_t index = 0; index < lines.Count(); ++index) {
        const std::string line(lines.Line(index));
        if (line.empty())
            continue;
        const std::string absolute = AbsolutePath(line, base.empty() ? listDirectory : base);
        if (RegularFileExists(absolute))
            paths.push_back(absolute);
        else
            reporter.FileError(FileErrorKind::SourceMissing, line);
    }
    return FileListStatus::Read;
}
