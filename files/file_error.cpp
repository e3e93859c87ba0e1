#include "files/file_error.h"

std::string FileErrorText(FileErrorKind kind, const std::string& fileName)
{
    switch (kind) {
    case FileErrorKind::OpenFailed:
        return "Can't open file " + fileName + ".";
    case FileErrorKind::BackupExists:
        return "The file " + fileName +
               " already exists.\nThis program uses the same name, so please rename or move your file,\n"
               "so the program can continue.";
    case FileErrorKind::SourceMissing:
        return "The source file " + fileName + " does not exist.";
    case FileErrorKind::CreateFailed:
        return "Can't create file " + fileName + ".";
    case FileErrorKind::WriteFailed:
        return "Error when writing to file " + fileName + ".";
    case FileErrorKind::DeleteFailed:
        return "Can't delete file " + fileName + ".";
    }
    return "Unknown error with file " + fileName + ".";
}

std::string RenameErrorText(const std::string& path, const std::string& backupPath)
{
    return "Unidentified error when renaming\n\"" + path + "\" to\n\"" + backupPath + "\".";
}
