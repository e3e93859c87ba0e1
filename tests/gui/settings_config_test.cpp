// The configuration store: defaults, the file it writes, the screen check,
// values passed through, and the last command kept exactly as written.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include "settings/my_file_config.h"
#include "settings/window_placement.h"
#include "support/gui_test.h"

namespace {

// Checks the configuration store by giving it a file, letting it read, changing it and looking at
// what it writes. The store reads when it is made and writes when it is destroyed, so the tests
// end its life with reset or a scope before they look at the file, and make a second store to see
// a restart. Where the order of writes or a refused write matters, a recording configuration over
// text in memory takes the place of the real file. Window geometry is tested apart as well, as a
// calculation over given displays.
const char* const appName = "lnwright";

// The order counts: the recorded writes are compared with this list one by one. A new key belongs
// where the store writes it, and it also changes the count of 27 checked further down.
const std::vector<std::string> allKeysInWritingOrder = {
    "/ProgramName",
    "/ProgramVersion",
    "/Look/Main/Maximized",
    "/Look/Main/Resolution/Width",
    "/Look/Main/Resolution/Height",
    "/Look/Main/Position/X",
    "/Look/Main/Position/Y",
    "/Look/Main/ExampleWindow/FirstColumn/Width",
    "/Look/Main/ExampleWindow/SecondColumn/Width",
    "/Preferences/ExampleWindow/WhatToLoad",
    "/Preferences/ExampleWindow/LoadLinesCount",
    "/Preferences/CommandLine/LastCommand",
    "/Preferences/ExampleWindow/RefreshAutomatically",
    "/Preferences/KeepBackupFiles",
    "/Preferences/DeleteBackupFilesAfterProgramExit",
    "/Preferences/KeepLines",
    "/Look/PreferencesDialog/Resolution/Width",
    "/Look/PreferencesDialog/Position/X",
    "/Look/PreferencesDialog/Position/Y",
    "/Preferences/AskBeforeRewriting",
    "/Preferences/Characters",
    "/FileDialogs/LastFolder",
    "/Preferences/CommandLine/History",
    "/FileDialogs/RecentFiles",
    "/AddFolder/Subfolders",
    "/AddFolder/Include",
    "/AddFolder/Exclude",
    "/AddFolder/HiddenFiles",
    "/AddFolder/IgnoreFiles",
    "/AddFolder/SkipBinaryFiles",
    "/Look/Main/ExampleWindow/ChangedLinesOnly",
};

// The keys expected of a maximized window: its width, height, X and Y are left out, so that the
// stored normal geometry survives.
std::vector<std::string> WithoutMainSizeAndPosition(std::vector<std::string> keys)
{
    std::vector<std::string> kept;
    // rfind from position 0 can match only at the start, so this is a prefix test. The Resolution
    // and Position keys of PreferencesDialog have another prefix and stay.
    for (const std::string& key : keys)
        if (key.rfind("/Look/Main/Resolution/", 0) != 0 && key.rfind("/Look/Main/Position/", 0) != 0)
            kept.push_back(key);
    return kept;
}

wxString ConfigPath() { return MyFileConfig::LocalFilePath(appName); }

std::unique_ptr<MyFileConfig> StoreOverFile(const std::string& fileText)
{
    // Empty text means no file at all, as on a first start. An earlier store must be gone by now,
    // or it would write over this file when it is destroyed.
    if (fileText.empty())
        wxRemoveFile(ConfigPath());
    else
        guitest::WriteBytes(ConfigPath(), fileText);
    return std::make_unique<MyFileConfig>(appName);
}

// Every entry of a configuration, as full key paths, in the file's order.
void CollectKeys(wxConfigBase& config, const wxString& group, std::vector<std::string>& keys)
{
    config.SetPath(group);
    wxString name;
    long index = 0;
    // Under the root the name follows a single slash; joining it like the others would give
    // "//ProgramName".
    for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index))
        keys.push_back((group == "/" ? "/" + name : group + "/" + name).utf8_string());
    // The subgroups are gathered before going into them, because the recursion changes the current
    // path, and the enumeration works on the group that path names.
    std::vector<wxString> groups;
    for (bool more = config.GetFirstGroup(name, index); more; more = config.GetNextGroup(name, index))
        groups.push_back(group == "/" ? "/" + name : group + "/" + name);
    for (const wxString& sub : groups)
        CollectKeys(config, sub, keys);
    config.SetPath(group);
}

// Reads the text back as a configuration and sorts the keys, since a file keeps entries together
// by group and so not in the order they were written.
std::vector<std::string> SortedKeysOfText(const wxString& text)
{
    wxStringInputStream input(text);
    wxFileConfig config(input);
    std::vector<std::string> keys;
    CollectKeys(config, "/", keys);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<std::string> Sorted(std::vector<std::string> keys)
{
    std::sort(keys.begin(), keys.end());
    return keys;
}

wxString FileText() { return wxString::FromUTF8(guitest::ReadBytes(ConfigPath())); }

wxString ValueInText(const wxString& text, const wxString& key)
{
    wxStringInputStream input(text);
    wxFileConfig config(input);
    // Expansion is on by default and would turn a stored $HOME into the folder's name; the tests
    // need the text as it stands.
    config.SetExpandEnvVars(false);
    // The default tells a missing key from one stored with no text.
    return config.Read(key, "(absent)");
}

// A configuration over text in memory that records the keys written to it,
// can refuse one of them, and hands its saved text out when deleted. Every
// typed write of wxFileConfig ends in DoWriteString.
struct TextSource {
    explicit TextSource(const wxString& text) : stream(text) {}
    wxStringInputStream stream;
};

// TextSource is the first base so that its stream exists when wxFileConfig's constructor reads
// from it; a member would be constructed after both bases, too late. The lists are held by
// reference and must outlive the object.
class RecordingConfig : private TextSource, public wxFileConfig {
public:
    RecordingConfig(const wxString& text, std::vector<std::string>& writes, wxString& saved,
                    const std::string& refusedKey = "")
        : TextSource(text), wxFileConfig(stream), writes(writes), saved(saved), refusedKey(refusedKey)
    {
    }
    // The text is saved here, while the wxFileConfig part is still whole. saved is therefore
    // filled once the owning store has deleted this object, not before.
    ~RecordingConfig() override
    {
        wxStringOutputStream output(&saved);
        Save(output);
    }

protected:
    bool DoWriteString(const wxString& key, const wxString& value) override
    {
        // The key is recorded before the refusal is decided. A refused key thus appears in writes
        // but does not reach wxFileConfig, and the value read from the text stays.
        return Record(key) && wxFileConfig::DoWriteString(key, value);
    }

private:
    bool Record(const wxString& key)
    {
        writes.push_back(key.utf8_string());
        return key.utf8_string() != refusedKey;
    }

    std::vector<std::string>& writes;
    wxString& saved;
    std::string refusedKey;
};

TEST(SettingsConfig, FirstStartGivesTheDefaults)
{
    auto store = StoreOverFile("");
    EXPECT_EQ(store->WhatToLoad, 0);
    EXPECT_EQ(store->LoadLinesCount, 20);
    EXPECT_TRUE(store->RefreshAutomatically);
    EXPECT_TRUE(store->KeepBackupFiles);
    EXPECT_FALSE(store->DeleteBackupFilesAfterProgramExit);
    EXPECT_TRUE(store->KeepLines);
    EXPECT_EQ(store->CharacterMode, 0) << "UTF-8 where valid";
    EXPECT_EQ(store->LastCommand, "[T]");
    EXPECT_FALSE(store->MainMaximized);
    // -1 stands for a value that was not stored, the same mark as in the placement rows below.
    for (int value : {store->MainResolutionWidth, store->MainResolutionHeight, store->MainPositionX,
                      store->MainPositionY, store->FirstColumnWidth, store->SecondColumnWidth,
                      store->PreferencesDialogResolutionWidth, store->PreferencesDialogPositionX,
                      store->PreferencesDialogPositionY})
        EXPECT_EQ(value, -1);
}

// The characters key came last: a file written before it reads the default,
// and the other keys keep their meaning.
TEST(SettingsConfig, CharactersKeyIsReadOrMissing)
{
    auto older = StoreOverFile("[Preferences]\nKeepLines=0\n");
    EXPECT_EQ(older->CharacterMode, 0);
    EXPECT_FALSE(older->KeepLines);
    // The first store has to end before the next file is written: its destructor writes the same
    // path and would overwrite what the second store is to read.
    older.reset();
    auto bytes = StoreOverFile("[Preferences]\nKeepLines=1\nCharacters=1\n");
    EXPECT_EQ(bytes->CharacterMode, 1);
    EXPECT_TRUE(bytes->KeepLines);
}

// The changed-lines switch came later still: an older file shows every
// line; the switch on is stored and read back.
TEST(SettingsConfig, ChangedLinesOnlyIsStoredAndReadBack)
{
    auto older = StoreOverFile("[Look/Main/ExampleWindow/FirstColumn]\nWidth=120\n");
    EXPECT_FALSE(older->ChangedLinesOnly);
    EXPECT_EQ(older->FirstColumnWidth, 120);
    // Changing the field alone leaves the file as it was; the reset that follows writes it.
    older->ChangedLinesOnly = true;
    older.reset();
    EXPECT_EQ(ValueInText(FileText(), "/Look/Main/ExampleWindow/ChangedLinesOnly"), "1");
    // The bytes are read before StoreOverFile writes them back, so the file keeps its content and
    // the new store starts as after a restart.
    auto again = StoreOverFile(guitest::ReadBytes(ConfigPath()));
    EXPECT_TRUE(again->ChangedLinesOnly);
    EXPECT_EQ(again->FirstColumnWidth, 120);
}

TEST(SettingsConfig, LivesUnderXdgConfigHomeAndIsRegisteredWhileItLives)
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(xdg, nullptr);
    EXPECT_EQ(ConfigPath(), wxString::FromUTF8(xdg) + "/lnwright.conf");

    // A fresh account may have no configuration folder yet.
    ASSERT_TRUE(wxFileName::Rmdir(wxString::FromUTF8(xdg), wxPATH_RMDIR_RECURSIVE));
    auto store = StoreOverFile("");
    // Get(false) does not create a configuration on demand, so null really means that none is
    // registered; with true the check after the reset could not fail this way.
    wxConfigBase* registered = wxConfigBase::Get(false);
    ASSERT_NE(registered, nullptr);
    EXPECT_FALSE(guitest::FileExists(ConfigPath())) << "nothing is written before exit";
    // Destroying the store must do three things here: create the missing folder, write the file
    // and take back the registration.
    store.reset();
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
    EXPECT_TRUE(guitest::FileExists(ConfigPath()));
}

TEST(SettingsConfig, ExitWritesAllNineteenKeysToTheFile)
{
    // Made and destroyed in one statement, which leaves a file holding nothing but the defaults.
    // The 31 keys are compared sorted, as the file has its own order.
    StoreOverFile("").reset();
    EXPECT_EQ(SortedKeysOfText(FileText()), Sorted(allKeysInWritingOrder));
    const wxString text = FileText();
    EXPECT_EQ(ValueInText(text, "/ProgramName"), "Linewright");
    EXPECT_EQ(ValueInText(text, "/ProgramVersion"), "0.01");
    EXPECT_EQ(ValueInText(text, "/Preferences/CommandLine/LastCommand"), "[T]");
    EXPECT_EQ(ValueInText(text, "/Preferences/ExampleWindow/LoadLinesCount"), "20");
    // Switches are stored as the digits 1 and 0, not as words.
    EXPECT_EQ(ValueInText(text, "/Preferences/KeepBackupFiles"), "1");
    EXPECT_EQ(ValueInText(text, "/Preferences/DeleteBackupFilesAfterProgramExit"), "0");
}

TEST(SettingsConfig, KeysAreWrittenInTheirOrder)
{
    struct Case {
        bool maximized;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, allKeysInWritingOrder},
        {true, WithoutMainSizeAndPosition(allKeysInWritingOrder)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> writes;
        wxString saved;
        {
            // The store takes the recording configuration over and deletes it. The inner braces
            // end both, after which writes and saved are complete.
            MyFileConfig store(new RecordingConfig("", writes, saved));
            store.MainMaximized = c.maximized;
        }
        // Here the order is compared, and on the next line the saved text without regard to order:
        // a key could be written and still be missing from the text.
        EXPECT_EQ(writes, c.expected) << "maximized " << c.maximized;
        EXPECT_EQ(SortedKeysOfText(saved), Sorted(c.expected)) << "maximized " << c.maximized;
    }
    // Guards the helper itself: 31 keys less 4. If its prefixes no longer matched, the maximized
    // case would expect the full list.
    EXPECT_EQ(WithoutMainSizeAndPosition(allKeysInWritingOrder).size(), 27u);
}

TEST(SettingsConfig, MaximizedKeepsThePreviousNormalGeometryInTheFile)
{
    auto store = StoreOverFile(
        "[Look/Main]\nMaximized=0\n[Look/Main/Resolution]\nWidth=800\nHeight=600\n"
        "[Look/Main/Position]\nX=40\nY=30\n");
    // 1600 by 1150 at 0,0 is the size while maximized. It must not replace the stored 800 by 600
    // at 40,30, to which the window returns when restored.
    store->SetMainGeometry(wxSize(1600, 1150), wxPoint(0, 0), true, true, -1, -1);
    store.reset();

    const wxString text = FileText();
    EXPECT_EQ(ValueInText(text, "/Look/Main/Maximized"), "1");
    EXPECT_EQ(ValueInText(text, "/Look/Main/Resolution/Width"), "800");
    EXPECT_EQ(ValueInText(text, "/Look/Main/Resolution/Height"), "600");
    EXPECT_EQ(ValueInText(text, "/Look/Main/Position/X"), "40");
    EXPECT_EQ(ValueInText(text, "/Look/Main/Position/Y"), "30");

    auto next = StoreOverFile(guitest::ReadBytes(ConfigPath()));
    wxSize size;
    wxPoint position;
    bool maximized = false;
    // The geometry comes back through the three references, which start out different from the
    // expected values, so a call that set nothing would fail.
    next->GetMainGeometry(size, position, maximized);
    EXPECT_EQ(size, wxSize(800, 600));
    EXPECT_EQ(position, wxPoint(40, 30));
    EXPECT_TRUE(maximized);
}

struct PlacementRow {
    const char* name;
    wxPoint position;
    wxSize size;
    wxPoint expectedPosition;
    wxSize expectedSize;
};

// Two monitors: a 1920x1080 one, and a 1280x1024 one to its right, 200 px higher.
const std::vector<wxRect> TwoDisplays = {wxRect(0, 0, 1920, 1080), wxRect(1920, -200, 1280, 1024)};

// The displays cover x 0 to 1919 with y 0 to 1079, and x 1920 to 3199 with y -200 to 823. At x
// -700 an 800 wide window shows 100 px and keeps its place; at -780 it shows 20 and loses it,
// giving -1,-1. Sizes are cut separately for width and height, so 900 by 5000 becomes 900 by 1080.
const PlacementRow PlacementRows[] = {
    {"on the first", {100, 100}, {800, 600}, {100, 100}, {800, 600}},
    {"on the second", {2500, -150}, {800, 600}, {2500, -150}, {800, 600}},
    {"title bar just on the first", {1800, 1060}, {800, 600}, {1800, 1060}, {800, 600}},
    {"below the first, beside the second", {100, 1100}, {800, 600}, {-1, -1}, {800, 600}},
    {"above both", {100, -400}, {800, 600}, {-1, -1}, {800, 600}},
    {"right of both", {3300, 100}, {800, 600}, {-1, -1}, {800, 600}},
    {"left edge hanging off", {-700, 100}, {800, 600}, {-700, 100}, {800, 600}},
    {"only 20 px of the bar left", {-780, 100}, {800, 600}, {-1, -1}, {800, 600}},
    {"nothing stored", {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}},
    {"damaged size", {10, 10}, {2147483647, 2147483647}, {10, 10}, {1920, 1080}},
    {"taller than any", {10, 10}, {900, 5000}, {10, 10}, {900, 1080}},
};

TEST(SettingsConfig, StoredGeometryIsFittedToAllDisplays)
{
    for (const PlacementRow& row : PlacementRows) {
        SCOPED_TRACE(row.name);
        const WindowPlacement fitted = FitToDisplays({row.position, row.size}, TwoDisplays);
        EXPECT_EQ(fitted.position, row.expectedPosition);
        EXPECT_EQ(fitted.size, row.expectedSize);
    }
}

TEST(SettingsConfig, StoreFitsTheStoredGeometryToTheScreen)
{
    // at() throws when there is no display at all, where an index would read past the end.
    const wxRect screen = CurrentDisplays().at(0);
    auto store = StoreOverFile(wxString::Format("[Look/Main/Position]\nX=%d\nY=%d\n"
                                                "[Look/Main/Resolution]\nWidth=2147483647\nHeight=300\n",
                                                screen.GetRight() + 10, 20)
                                   .utf8_string());
    // X lies 10 px beyond the right edge, while Y would fit by itself; the position is dropped as
    // a pair.
    EXPECT_EQ(store->MainPositionX, -1);
    EXPECT_EQ(store->MainPositionY, -1);
    // The width of 2147483647 is cut to the screen, while the height of 300 already fits and is
    // kept.
    EXPECT_EQ(store->MainResolutionWidth, screen.GetWidth());
    EXPECT_EQ(store->MainResolutionHeight, 300);
}

TEST(SettingsConfig, ValuesOutsideTheDialogsRangePassThrough)
{
    struct Case {
        const char* file;
        int whatToLoad, linesCount;
    };
    // The store neither corrects nor rejects such numbers, so code that uses these fields has to
    // cope with a count of 0 or -3 and an unlisted choice of 7.
    const Case cases[] = {
        {"[Preferences/ExampleWindow]\nWhatToLoad=7\nLoadLinesCount=0\n", 7, 0},
        {"[Preferences/ExampleWindow]\nWhatToLoad=2\nLoadLinesCount=-3\n", 2, -3},
    };
    for (const Case& c : cases) {
        auto store = StoreOverFile(c.file);
        EXPECT_EQ(store->WhatToLoad, c.whatToLoad);
        EXPECT_EQ(store->LoadLinesCount, c.linesCount);
        store.reset();
        auto again = StoreOverFile(guitest::ReadBytes(ConfigPath()));
        EXPECT_EQ(again->WhatToLoad, c.whatToLoad) << "written back unchanged";
        EXPECT_EQ(again->LoadLinesCount, c.linesCount);
    }
}

TEST(SettingsConfig, ColumnWidthsStayWhenNoPageIsSelected)
{
    auto store = StoreOverFile(
        "[Look/Main/ExampleWindow/FirstColumn]\nWidth=210\n"
        "[Look/Main/ExampleWindow/SecondColumn]\nWidth=340\n");
    // The fourth argument tells that no page is selected. The widths of -1 passed with it are then
    // ignored, and 210 and 340 stay; with false below, 111 and 222 are taken.
    store->SetMainGeometry(wxSize(700, 500), wxPoint(5, 6), false, true, -1, -1);
    EXPECT_EQ(store->FirstColumnWidth, 210);
    EXPECT_EQ(store->SecondColumnWidth, 340);
    store->SetMainGeometry(wxSize(700, 500), wxPoint(5, 6), false, false, 111, 222);
    EXPECT_EQ(store->FirstColumnWidth, 111);
    EXPECT_EQ(store->SecondColumnWidth, 222);
}

// The command is the user's text: nothing in it may be rewritten on the way
// through the file, least of all "$HOME" turned into the home folder.
TEST(SettingsConfig, LastCommandSurvivesARestartExactly)
{
    ASSERT_NE(std::getenv("HOME"), nullptr);
    // The rows carry what the file format or the reader could treat specially: variables in three
    // spellings, outer blanks, comment signs, an equals sign, backslashes, quotes, a tab and a
    // group heading.
    const char* const commands[] = {
        "cp $HOME/[T] /tmp/[T]",
        "${HOME}/[T] %HOME%",
        "  [T] with blanks around  ",
        "# not a comment; [A;=] = [B;=]",
        "; leading semicolon",
        "C:\\dir\\[T] \\\\server\\share \\n",
        "say \"[T]\" and 'it'",
        "\"quoted whole\"",
        "tab\there",
        "[Look/Main]",
        "",
    };
    for (const char* command : commands) {
        auto store = StoreOverFile("");
        store->LastCommand = wxString::FromUTF8(command);
        store.reset();
        auto again = StoreOverFile(guitest::ReadBytes(ConfigPath()));
        // Compared as UTF-8 bytes, so a lost blank, a doubled backslash or an expanded variable
        // makes the row fail.
        EXPECT_EQ(again->LastCommand.utf8_string(), command);
        EXPECT_EQ(again->KeepLines, true) << "the rest of the file still reads after " << command;
    }
}

TEST(SettingsConfig, StoredCommandWithAVariableIsNotExpanded)
{
    // This file is written by hand and not by a store, so the reading side alone is tested: $HOME
    // stays even where nothing was escaped for it.
    auto store = StoreOverFile("[Preferences/CommandLine]\nLastCommand=cp $HOME/[T] /tmp/[T]\n");
    EXPECT_EQ(store->LastCommand, "cp $HOME/[T] /tmp/[T]");
}

TEST(SettingsConfig, ProgramNameAndVersionAreIgnoredAndRewritten)
{
    auto store = StoreOverFile("ProgramName=Something else\nProgramVersion=9.9\n");
    // The two foreign entries do not disturb the rest, so the command still has its default; on
    // exit 9.9 is replaced by 0.01.
    EXPECT_EQ(store->LastCommand, "[T]");
    store.reset();
    const wxString text = FileText();
    EXPECT_EQ(ValueInText(text, "/ProgramName"), "Linewright");
    EXPECT_EQ(ValueInText(text, "/ProgramVersion"), "0.01");
}

TEST(SettingsConfig, RefusedWriteEndsWritingAndIsSwallowed)
{
    const std::string refused = "/Preferences/ExampleWindow/LoadLinesCount";
    std::vector<std::string> writes;
    wxString saved;
    const wxString before = "[Preferences/ExampleWindow]\nLoadLinesCount=5\n[Preferences]\nKeepLines=0\n";
    // The writing happens in the destructor at the end of this block. An exception leaving a
    // destructor ends the program, so the store has to catch the refusal itself.
    EXPECT_NO_THROW({
        MyFileConfig store(new RecordingConfig(before, writes, saved, refused));
        store.WhatToLoad = 1;
        store.LoadLinesCount = 99;
        store.KeepLines = true;
    });
    // back() must not be called on an empty vector, hence the assertion first.
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), refused) << "nothing is written after the refused key";
    // WhatToLoad is written just before the refused key and gets its new value. LoadLinesCount
    // keeps 5 instead of 99, and KeepLines, due later, keeps 0.
    EXPECT_EQ(ValueInText(saved, "/Preferences/ExampleWindow/WhatToLoad"), "1");
    EXPECT_EQ(ValueInText(saved, "/Preferences/ExampleWindow/LoadLinesCount"), "5");
    EXPECT_EQ(ValueInText(saved, "/Preferences/KeepLines"), "0");
    // Even after writing was broken off, the store has removed itself as the registered
    // configuration.
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
}

}  // namespace
