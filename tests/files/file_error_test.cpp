/*
 * Pins the user-visible error texts and the backup name as exact strings, since these functions
 * only build text from their arguments and need no files.
 */
#include <string>

#include <gtest/gtest.h>

#include "files/file_error.h"
#include "files/in_place_rewrite.h"

namespace {

TEST(FileErrorText, WordsEachKind)
{
    // The "%s" in the path must come out unchanged: the path is inserted as plain text and never
    // read as a format string.
    const struct {
        FileErrorKind kind;
        const char* text;
    } rows[] = {
        {FileErrorKind::OpenFailed, "Can't open file /d/a%s.txt."},
        {FileErrorKind::BackupExists,
         "The file /d/a%s.txt already exists.\nThis program uses the same name, so please rename or move "
         "your file,\nso the program can continue."},
        {FileErrorKind::SourceMissing, "The source file /d/a%s.txt does not exist."},
        {FileErrorKind::CreateFailed, "Can't create file /d/a%s.txt."},
        {FileErrorKind::WriteFailed, "Error when writing to file /d/a%s.txt."},
        {FileErrorKind::DeleteFailed, "Can't delete file /d/a%s.txt."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FileErrorText(row.kind, "/d/a%s.txt"), row.text) << static_cast<int>(row.kind);
}

TEST(FileErrorText, TheReasonComesBeforeTheFullStop)
{
    // The optional last argument goes in as ": reason" ahead of the full stop; without it the
    // sentence ends right after the path.
    EXPECT_EQ(FileErrorText(FileErrorKind::WriteFailed, "f.txt", "No space left on device"),
              "Error when writing to file f.txt: No space left on device.");
    EXPECT_EQ(RenameErrorText("a", "a.bak", "Operation not permitted"),
              "Unidentified error when renaming\n\"a\" to\n\"a.bak\": Operation not permitted.");
}

TEST(RenameErrorText, QuotesBothPaths)
{
    EXPECT_EQ(RenameErrorText("/d/f.txt", "/d/f.txt.bak"),
              "Unidentified error when renaming\n\"/d/f.txt\" to\n\"/d/f.txt.bak\".");
}

TEST(BackupPathFor, AppendsBakToTheWholeName)
{
    // The suffix follows the existing extension instead of replacing it, and a relative path stays
    // relative.
    EXPECT_EQ(BackupPathFor("/d/notes.txt"), "/d/notes.txt.bak");
    EXPECT_EQ(BackupPathFor("rel/x"), "rel/x.bak");
}

}  // namespace
