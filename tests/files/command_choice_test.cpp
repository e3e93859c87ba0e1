#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_descriptor.h"
#include "files/in_place_rewrite.h"
#include "files/recording_reporter.h"
#include "files/scratch_folder.h"
#include "files/utf8_content.h"
#include "language/command.h"

namespace {

using namespace std::string_literals;

TEST(Utf8Content, ReadsTheWholeFileAndGoesBackToItsStart)
{
    const std::string block(262143, 'a');  // one byte short of a read block
    const struct {
        const char* name;
        std::string bytes;
        bool utf8;
    } rows[] = {
        {"empty", "", true},
        {"ASCII", "plain\n", true},
        {"accents", "naïve café\r\n日本😀", true},
        {"a sequence across two blocks", block + "é" + block + "😀x", true},
        {"Latin-1", "caf\xe9\n", false},
        {"cut at the end", "na\xc3", false},
        {"cut across two blocks", block + "\xe6\x97" + "x", false},
        {"bad after a block", block + "ab" + "\xff", false},
        {"NUL is UTF-8", "a\0b"s, true},
    };
    ScratchFolder folder;
    for (const auto& row : rows) {
        WriteBytes(folder / "f", row.bytes);
        FileDescriptor file(open((folder / "f").c_str(), O_RDONLY));
        bool utf8 = !row.utf8;
        ASSERT_TRUE(ReadsAsUtf8(RealFileSystem(), file.Get(), utf8)) << row.name;
        EXPECT_EQ(utf8, row.utf8) << row.name;
        char first = 0;
        EXPECT_EQ(read(file.Get(), &first, 1), row.bytes.empty() ? 0 : 1) << row.name;
        if (!row.bytes.empty()) {
            EXPECT_EQ(first, row.bytes[0]) << row.name;
        }
    }
}

// Refuses files that are not UTF-8, and gives the others `command`.
class Utf8Only : public CommandChoice {
public:
    explicit Utf8Only(Command& command) : command(command) {}
    Command* For(bool fileIsUtf8, std::string& refusal) override
    {
        asked.push_back(fileIsUtf8);
        if (fileIsUtf8)
            return &command;
        refusal = "not UTF-8";
        return nullptr;
    }
    Command& command;
    std::vector<bool> asked;
};

TEST(CommandChoice, EachFileGetsItsCommandOrIsLeftUntouched)
{
    ScratchFolder folder;
    WriteBytes(folder / "utf8", "é\n");
    WriteBytes(folder / "latin1", "\xe9\n");
    Command command;
    ASSERT_TRUE(command.Parse("[U][T]"));
    Utf8Only choice(command);
    RecordingReporter reporter;
    std::vector<std::string> kept;
    EXPECT_TRUE(TransformFile(folder / "utf8", choice, false, reporter, kept));
    EXPECT_FALSE(TransformFile(folder / "latin1", choice, false, reporter, kept));
    EXPECT_EQ(choice.asked, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReadBytes(folder / "utf8"), "É\n");
    EXPECT_EQ(ReadBytes(folder / "latin1"), "\xe9\n");
    EXPECT_FALSE(Exists(folder / "latin1.bak"));
    EXPECT_EQ(reporter.texts, std::vector<std::string>{"not UTF-8"});
}

}  // namespace
