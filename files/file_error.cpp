/*
 * Builds the message texts for failed file work. A sentence ending in a full stop is made first,
 * then WithReason fits the reason in before that stop.
 */
#include "files/file_error.h"

namespace {

// The sentence with ": " and the reason before its full stop.
std::string WithReason(const std::string& sentence, const std::string& reason)
{
    if (reason.empty())
        return sentence;
    // The sentence gives up its stop and the reason brings or gets one: "Can't create file a."
    // with "Permission denied" becomes "Can't create file a: Permission denied.", and a reason
    // that already ends in a stop gets no second one.
    const bool stop = !sentence.empty() && sentence.back() == '.';
    const bool reasonStops = reason.back() == '.';
    return sentence.substr(0, sentence.size() - (stop ? 1 : 0)) + ": " + reason + (reasonStops ? "" : ".");
}

std::string SentenceOf(FileErrorKind kind, const std::string& fileName)
{
    // Without a default label, compilers can warn about a kind that has no sentence here; a value
    // outside the enumerators reaches the return below.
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

}  // namespace

std::string FileErrorText(FileErrorKind kind, const std::string& fileName, const std::string& reason)
{
    return WithReason(SentenceOf(kind, fileName), reason);
}

std::string RenameErrorText(const std::string& path, const std::string& backupPath, const std::string& reason)
{
    return WithReason("Unidentified error when renaming\n\"" + path + "\" to\n\"" + backupPath + "\".", reason);
}
