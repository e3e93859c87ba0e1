// Starting the program: its command line, where it finds its resources and
// manual, and files dropped on its window.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/filefn.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/xrc/xmlres.h>

#include "app/launch_arguments.h"
#include "app/linewright_app.h"
#include "app/resource_folders.h"
#include "support/fresh_start_test.h"
#include "support/gui_test.h"

namespace fs = std::filesystem;

namespace {

using Action = LaunchArguments::Action;

// One command line and the result that parsing must give. Which columns count depends on action:
// files and listFile are compared for Start rows, problem for the others.
struct ArgumentsRow {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::vector<std::string> files;
    std::string listFile;
    // A part of the expected message, searched for rather than compared whole, so the wording
    // around it may change.
    std::string problem;
};

// After a bare -- the words are file names even when they begin with a dash: -- --help -x gives
// the two files --help and -x. Help wins over a file named before it, and both spellings of --list
// end in the same listFile.
const ArgumentsRow ArgumentsRows[] = {
    {"nothing: the start screen", {}, Action::Start, {}, "", ""},
    {"files", {"a.txt", "/tmp/b"}, Action::Start, {"a.txt", "/tmp/b"}, "", ""},
    {"a list", {"--list", "l.txt"}, Action::Start, {}, "l.txt", ""},
    {"a list, joined", {"--list=l.txt"}, Action::Start, {}, "l.txt", ""},
    {"help", {"a.txt", "--help"}, Action::ShowHelp, {}, "", ""},
    {"short help", {"-h"}, Action::ShowHelp, {}, "", ""},
    {"version", {"--version"}, Action::ShowVersion, {}, "", ""},
    {"a file named like an option", {"--", "--help", "-x"}, Action::Start, {"--help", "-x"}, "", ""},
    {"unknown option", {"-x"}, Action::Refuse, {}, "", "unknown option -x"},
    {"list without its file", {"--list"}, Action::Refuse, {}, "", "needs a file with file list"},
    {"two lists", {"--list", "a", "--list", "b"}, Action::Refuse, {}, "", "only one file"},
    {"files and a list", {"a.txt", "--list", "l"}, Action::Refuse, {}, "", "either files or --list"},
};

TEST(LaunchArgumentsTest, ReadsEachForm)
{
    for (const ArgumentsRow& row : ArgumentsRows) {
        SCOPED_TRACE(row.name);
        const LaunchArguments parsed = ParseLaunchArguments(row.arguments);
        EXPECT_EQ(parsed.action, row.action);
        if (row.action != Action::Start) {
            EXPECT_NE(parsed.problem.find(row.problem), std::string::npos) << parsed.problem;
            continue;
        }
        EXPECT_EQ(parsed.files, row.files);
        EXPECT_EQ(parsed.listFile, row.listFile);
    }
}

TEST(LaunchArgumentsTest, HelpAndVersionTexts)
{
    // Searching backwards from position 0 can match at index 0 and nowhere else, which makes this
    // a test of how the text begins.
    EXPECT_EQ(LaunchUsage().rfind("Usage: linewright [FILE...]\n", 0), 0u);
    EXPECT_NE(LaunchUsage().find("lnw"), std::string::npos);
    EXPECT_EQ(LaunchVersion(), "Linewright 0.01\n");
}

// The program itself, as a shell starts it: its exit status and what it
// printed on standard error.
struct ProgramRun {
    // Lies below the 0 to 255 that a process can exit with, so a run that did not end by exiting
    // cannot pass for a real status.
    int status = -1;
    std::string errors;
};

// Hands one line to the shell and waits for it to end. Standard output is thrown away and standard
// error goes to a file in a temporary folder, which is read back before dir leaves scope. The
// paths are quoted so that spaces in them survive; arguments are not, so the shell splits them
// into words.
ProgramRun RunProgram(const std::string& arguments)
{
    const fs::path program = fs::path(guitest::LnwBinary().utf8_string()).parent_path() / "linewright";
    guitest::TempDir dir;
    const std::string errors = dir.PathOf("errors").utf8_string();
    const std::string line = "'" + program.string() + "' " + arguments + " >/dev/null 2>'" + errors + "'";
    ProgramRun run;
    const int status = std::system(line.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512. WEXITSTATUS means something only after WIFEXITED has said yes.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = guitest::ReadBytes(dir.PathOf("errors"));
    return run;
}

TEST(ExitStatusTest, UsageErrorsEndWithTwoAndOneMessageAnswersEndWithZero)
{
    ASSERT_FALSE(guitest::LnwBinary().empty());
    struct Row {
        const char* arguments;
        int status;
        const char* message;
    };
    const Row rows[] = {
        {"--bogus", 2, "linewright: unknown option --bogus (see linewright --help)\n"},
        {"--list", 2, "linewright: option --list needs a file with file list (see linewright --help)\n"},
        {"--help", 0, ""},
        {"--version", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        const ProgramRun run = RunProgram(row.arguments);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.errors, row.message);
    }
}

struct FoldersRow {
    const char* name;
    const char* cwd;
    const char* executable;
    const char* prefix;
    std::vector<wxString> expected;
};

// The third folder is the prefix with /share/linewright added, the second the folder of the
// executable. In the build tree row that folder is /src/build, the same as the working directory,
// and it is listed once, leaving two entries.
const FoldersRow FoldersRows[] = {
    {"installed", "/home/u", "/usr/bin/linewright", "/usr",
     {"/home/u", "/usr/bin", "/usr/share/linewright"}},
    {"build tree started there", "/src/build", "/src/build/linewright", "/usr/local",
     {"/src/build", "/usr/local/share/linewright"}},
    {"started from the root", "/", "/opt/lw/bin/linewright", "/opt/lw",
     {"/", "/opt/lw/bin", "/opt/lw/share/linewright"}},
};

TEST(ResourceFoldersTest, WorkingDirectoryThenExecutableThenInstallation)
{
    for (const FoldersRow& row : FoldersRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ResourceFolders(row.cwd, row.executable, row.prefix), row.expected);
    }
}

TEST(ResourceFoldersTest, FirstFolderHoldingTheFileWins)
{
    guitest::TempDir empty, first, second;
    first.Write("data/x.xrc", "1");
    second.Write("data/x.xrc", "2");
    EXPECT_EQ(FirstFolderHolding({empty.Path(), first.Path(), second.Path()}, "data/x.xrc"),
              first.Path());
    EXPECT_EQ(FirstFolderHolding({empty.Path()}, "data/x.xrc"), "");
}

// Leaves the start screen, noting its title.
class StartScreenTitle : public wxExpectModalBase<StartScreenDialog, StartScreenTitle> {
public:
    // The title is written when the dialog comes up, so the caller's string has to live until
    // wxTEST_DIALOG is done.
    explicit StartScreenTitle(wxString* title) : title(title) {}

protected:
    int OnInvoked(StartScreenDialog* dialog) const override
    {
        *title = dialog->GetTitle();
        return wxID_CANCEL;
    }

private:
    wxString* title;
};

// Start-up from a working directory of the test's choosing.
class LaunchTest : public FreshStartTest {
protected:
    // A copy of the program's data/ (and a help book) in a folder that is
    // not the working directory, as an installation keeps them.
    void Install(const guitest::TempDir& into)
    {
        // Without the recursive option fs::copy takes only the files directly in data/, and
        // dialogs/start_screen.xrc would be left behind.
        fs::copy(fs::path(guitest::WorkDir().utf8_string()) / "data",
                 fs::path(into.Path().utf8_string()) / "data", fs::copy_options::recursive);
        guitest::WriteHelpBook(into.PathOf("lnw.htb"), "Installed manual");
    }

    MyFrame* TopFrame() const { return dynamic_cast<MyFrame*>(wxTheApp->GetTopWindow()); }

    // Closes the frame, waits until it is really gone and then runs the shut-down, in that order.
    // A failed ASSERT returns from this helper only; the calling test goes on after it.
    void CloseAndShutDown()
    {
        // Turns null by itself when the window is destroyed. A plain pointer would keep its old
        // value, and the wait below could not see the end.
        wxWeakRef<MyFrame> frame = TopFrame();
        ASSERT_TRUE(frame);
        // true means that the frame cannot veto. Destruction follows later, from the event loop,
        // hence the wait.
        frame->Close(true);
        ASSERT_TRUE(guitest::YieldUntil([&frame] { return !frame; }));
        EXPECT_EQ(guitest::RunShutDown(), 0);
    }

    guitest::TempDir elsewhere;
    guitest::TempDir installed;
};

TEST_F(LaunchTest, FromAnotherFolderFindsTheInstalledResourcesAndManual)
{
    Install(installed);
    // Nothing has put a data/ folder here, so start-up can succeed only through the installed
    // folder in the search list.
    ASSERT_TRUE(wxSetWorkingDirectory(elsewhere.Path()));
    guitest::SearchFoldersScope search({installed.Path()});
    bool started = false;
    wxTEST_DIALOG(started = guitest::RunStartUp(),
                  wxExpectModal<StartScreenDialog>::Files(
                      guitest::StringArray({elsewhere.Write("a.txt", "alpha\n")})));
    ASSERT_TRUE(started);
    ASSERT_TRUE(TopFrame());
    EXPECT_TRUE(TopFrame()->IsShown());

    wxCommandEvent help(wxEVT_MENU, wxID_HELP);
    TopFrame()->ProcessWindowEvent(help);
    wxHtmlHelpController* controller = guitest::App().HelpController();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->GetFrame());
    const wxHtmlBookRecArray& books = controller->GetHelpWindow()->GetData()->GetBookRecArray();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].GetTitle(), "Installed manual");
    EXPECT_NE(books[0].GetBasePath().Find(installed.Path()), wxNOT_FOUND) << books[0].GetBasePath();
    // Wide enough for the manual's tables, and not wx's 700x480.
    EXPECT_EQ(controller->GetFrame()->GetSize(), wxSize(1000, 720));
    controller->Quit();
    CloseAndShutDown();

    // The viewer's settings went to a file of their own.
    const wxString programSettings = wxString::FromUTF8(guitest::ReadBytes(guitest::UserConfigPath()));
    // LastCommand proves that the file was written at all; without it the two checks for missing
    // names would pass on an empty file too.
    EXPECT_TRUE(programSettings.Contains("LastCommand"));
    EXPECT_FALSE(programSettings.Contains("hcW")) << programSettings;
    EXPECT_FALSE(programSettings.Contains("wxHtmlHelpController")) << programSettings;
    const wxString helpSettings = guitest::HomeDir() + "/.config/lnwright-help.conf";
    EXPECT_TRUE(wxString::FromUTF8(guitest::ReadBytes(helpSettings)).Contains("hcW"));
    wxRemoveFile(helpSettings);
}

TEST_F(LaunchTest, WorkingDirectoryComesBeforeTheInstallation)
{
    Install(installed);
    fs::copy(fs::path(guitest::WorkDir().utf8_string()) / "data",
             fs::path(elsewhere.Path().utf8_string()) / "data", fs::copy_options::recursive);
    // The working directory's start screen is the one with this title.
    const wxString startScreen = elsewhere.PathOf("data/dialogs/start_screen.xrc");
    wxString text = wxString::FromUTF8(guitest::ReadBytes(startScreen));
    // Replace returns how many titles it changed. Exactly one is required, so a reworded title in
    // the source resources fails here and not as a puzzling mismatch at the end.
    ASSERT_TRUE(text.Replace("<title>Linewright</title>", "<title>Local copy</title>") == 1);
    guitest::WriteBytes(startScreen, text.utf8_string());
    ASSERT_TRUE(wxSetWorkingDirectory(elsewhere.Path()));
    guitest::SearchFoldersScope search({installed.Path()});

    wxString title;
    // Starts at the opposite of the expected result, so the check cannot pass unless RunStartUp
    // has returned a value.
    bool started = true;
    wxTEST_DIALOG(started = guitest::RunStartUp(), StartScreenTitle(&title));
    EXPECT_FALSE(started);
    EXPECT_EQ(title, "Local copy");
}

TEST_F(LaunchTest, FilesOnTheCommandLineOpenWithoutTheStartScreen)
{
    Install(installed);
    ASSERT_TRUE(wxSetWorkingDirectory(elsewhere.Path()));
    elsewhere.Write("a.txt", "alpha\n");
    elsewhere.Write("sub/b.txt", "beta\n");
    guitest::SearchFoldersScope search({installed.Path()});
    LaunchArguments arguments;
    // Relative names count from the working directory and are tidied: sub/../sub/b.txt goes down,
    // up and down again and must come out as sub/b.txt under elsewhere.
    arguments.files = {"a.txt", "sub/../sub/b.txt"};
    // Any dialog here fails the test: the start screen must not appear.
    ASSERT_TRUE(guitest::App().Launch(arguments));
    ASSERT_TRUE(TopFrame());
    EXPECT_EQ(TopFrame()->Files(),
              guitest::StringArray({elsewhere.PathOf("a.txt"), elsewhere.PathOf("sub/b.txt")}));
    EXPECT_TRUE(TopFrame()->IsShown());
    CloseAndShutDown();
}

TEST_F(LaunchTest, ListOnTheCommandLineOpensItsFiles)
{
    Install(installed);
    ASSERT_TRUE(wxSetWorkingDirectory(elsewhere.Path()));
    elsewhere.Write("lists/a.txt", "alpha\n");
    elsewhere.Write("b.txt", "beta\n");
    // Names in a list count from the list's own folder: a.txt is lists/a.txt, and ../b.txt steps
    // out of lists to b.txt. The list's own name is taken from the working directory.
    elsewhere.Write("lists/files.lst", "a.txt\n../b.txt\n");
    guitest::SearchFoldersScope search({installed.Path()});
    LaunchArguments arguments;
    arguments.listFile = "lists/files.lst";
    ASSERT_TRUE(guitest::App().Launch(arguments));
    ASSERT_TRUE(TopFrame());
    EXPECT_EQ(TopFrame()->Files(), guitest::StringArray({elsewhere.PathOf("lists/a.txt"),
                                                         elsewhere.PathOf("b.txt")}));
    CloseAndShutDown();
}

TEST(DropTest, DroppedFilesJoinTheSelectionAsAddFilesDoes)
{
    guitest::FrameHarness harness;
    guitest::TempDir folder;
    const wxString a = folder.Write("a.txt", "alpha\n");
    const wxString b = folder.Write("b.txt", "beta\n");
    const wxString c = folder.Write("c.txt", "gamma\n");
    MyFrame* frame = harness.Open(guitest::StringArray({a}));
    ASSERT_TRUE(frame);
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->OnDropFiles(10, 10, guitest::StringArray({b, c})));
    // Joining may finish after OnDropFiles has returned, so the count is awaited. The file already
    // open must stay first.
    ASSERT_TRUE(guitest::YieldUntil([frame] { return frame->Files().size() == 3; }));
    EXPECT_EQ(frame->Files(), guitest::StringArray({a, b, c}));
    EXPECT_EQ(frame->FileNotebook()->GetPageCount(), 3u);
}

}  // namespace
