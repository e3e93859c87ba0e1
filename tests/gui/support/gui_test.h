#pragma once

// Support for the GUI tests: each tests/gui/*_test.cpp is its own program,
// linked with this folder (which brings its own main) and run under Xvfb.
//
// Before the first test runs, the harness
//   - points HOME and XDG_CONFIG_HOME at a fresh temporary folder, so no test
//     reads or writes the real user's configuration;
//   - makes a fresh temporary working directory holding a copy of the source
//     tree's data/ (and the built manual lnw.htb when there is one) and has
//     the program's XRC resources loaded from it; every test starts in it
//     (reading a file with a file list moves the working directory);
//   - creates the application object (a LinewrightApp, so the start-up tests
//     can run its OnInit and OnExit through RunStartUp/RunShutDown);
//   - turns every wx assert into a test failure;
//   - answers any modal dialog shown outside wxTEST_DIALOG with wxID_CANCEL
//     and fails the test (a real modal loop would hang the run);
//   - collects the application log instead of showing it (see below);
// and then runs the tests from inside the event loop.
//
// Typical use:
//
//   TEST(About, ShowsTheSummary) {
//       guitest::FrameHarness harness;
//       harness.Config().LastCommand = "[U][T]";          // set the store first
//       MyFrame* frame = harness.Open(guitest::StringArray({guitest::TempFile("a.txt", "x\n")}));
//       guitest::MessageBoxRecord box;
//       wxCommandEvent event;
//       wxTEST_DIALOG(frame->OnAbout(event),
//                     guitest::ExpectMessageBox(wxID_OK, &box).Describe("About"));
//       EXPECT_EQ(box.message, "Program summary:...");
//       EXPECT_TRUE(harness.Close());                    // Close(true), wait until destroyed
//       EXPECT_EQ(harness.Config().LastCommand, "[U][T]");
//   }
//
// Log: wxLogWarning and friends land in guitest::LoggedMessages() (levels up
// to wxLOG_Info, status messages excluded); clear them with ClearLog(). Inside
// a GuiLogScope they are also shown the way the program shows them (a message
// box for one, the log dialog for several) at wxLog::FlushActive, so answer
// those with wxTEST_DIALOG.
//
// File dialogs: GTK's native chooser hands back no paths under the test hook,
// so file commands are driven through their acting halves (they take paths);
// the asking halves are tested with the cancel path, using the expectations
// below for OpenFilesToProcessDialog and OpenFileWithFileListDialog.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/testing.h>
#include <wx/weakref.h>

#include "frame/file_dialogs.h"
#include "frame/my_frame.h"
#include "frame/start_screen_dialog.h"
#include "processing/processing_dialog.h"

class LinewrightApp;
class ScratchFolder;
class MyFileConfig;
class wxDialog;
class wxHtmlHelpController;
class wxLogChain;

namespace guitest {

// ---- Where the tests run -------------------------------------------------

wxString SourceDir();        // the source tree (LNW_SOURCE_DIR)
wxString LnwBinary();        // the built lnw filter (LNW_BINARY); may be empty
wxString WorkDir();          // the working directory the tests start in; holds data/
wxString HomeDir();          // HOME of the test process (XDG_CONFIG_HOME is HomeDir()/.config)
wxString UserConfigPath();   // the per-user configuration file of "lnwright" under HomeDir()
void RemoveUserConfig();     // deletes it, so the next store starts from the defaults

// ---- The application -----------------------------------------------------

LinewrightApp& App();
bool RunStartUp();           // LinewrightApp::OnInit on the test's application object
// Start-up looks for data/ and the manual in the working directory only, and
// then in the folders a SearchFoldersScope names while it lives (standing in
// for the executable's folder and the installed data folder).
class SearchFoldersScope {
public:
    explicit SearchFoldersScope(const std::vector<wxString>& folders);
    ~SearchFoldersScope();
    SearchFoldersScope(const SearchFoldersScope&) = delete;
    SearchFoldersScope& operator=(const SearchFoldersScope&) = delete;
};
int RunShutDown();           // LinewrightApp::OnExit: deletes the store and the help controller
// Forgets every loaded XRC resource (and the XRC handlers), then loads the
// three files again from the working directory; for tests
// that changed the working directory or its data/.
bool ReloadResources();
void UnloadResources();

// ---- Temporary files -----------------------------------------------------

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return path; }
    wxString PathOf(const wxString& name) const;  // Path()/name, nothing created
    // Writes the bytes to Path()/name (creating sub-folders) and returns the full path.
    wxString Write(const wxString& name, const std::string& bytes) const;

private:
    std::unique_ptr<ScratchFolder> folder;
    wxString path;
};

// wxArrayString takes no initializer list: StringArray({a, b}).
wxArrayString StringArray(std::initializer_list<wxString> strings);

void WriteBytes(const wxString& path, const std::string& bytes);
std::string ReadBytes(const wxString& path);  // empty when unreadable
bool FileExists(const wxString& path);
// A file in a temp folder that lives until the test program ends.
wxString TempFile(const wxString& name, const std::string& bytes);
// Writes a small zipped help book (one page, index.html) for a help controller.
void WriteHelpBook(const wxString& path, const wxString& title);

// ---- Waiting -------------------------------------------------------------

// Dispatches events until the condition holds or the deadline passes (timeoutMs
// times the build's timeout scale); true when it holds.
bool YieldUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Processes what is pending now: events, idle handlers, windows waiting to be deleted.
void ProcessPending();

// ---- The log -------------------------------------------------------------

struct LogRecord {
    wxLogLevel level;
    wxString text;
};

const std::vector<LogRecord>& LoggedMessages();
std::vector<wxString> LoggedTexts(wxLogLevel level);  // only that level
std::vector<wxString> LoggedWarnings();
std::vector<wxString> LoggedErrors();
void ClearLog();

// While it lives, log messages are also shown as the program shows them.
class GuiLogScope {
public:
    GuiLogScope();
    ~GuiLogScope();
    GuiLogScope(const GuiLogScope&) = delete;
    GuiLogScope& operator=(const GuiLogScope&) = delete;

private:
    wxLogChain* chain;
};

// ---- Modal dialogs -------------------------------------------------------

// While it lives, modal dialogs outside wxTEST_DIALOG are shown for real.
class RealModalScope {
public:
    RealModalScope();
    ~RealModalScope();
    RealModalScope(const RealModalScope&) = delete;
    RealModalScope& operator=(const RealModalScope&) = delete;

private:
    bool previous;
};

// Shows the dialog modally for real and runs whileShown inside its modal loop
// (press its buttons there, e.g. with PressButton). If the dialog is still
// open afterwards, that is a test failure and it is ended with wxID_ABORT.
int ShowModalWhile(wxDialog& dialog, const std::function<void()>& whileShown);

// Sends a button click with the given id to the window (as the button would).
void PressButton(wxWindow& window, int id);

// What a message box showed, filled in by ExpectMessageBox.
struct MessageBoxRecord {
    wxString message;
    wxString caption;
    long style = 0;
    wxWindow* parent = nullptr;
    int shown = 0;
};

// Answers a wxMessageDialog (wxMessageBox) with `answer` (wxID_OK, wxID_YES...)
// and records its text into *record.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
public:
    explicit ExpectMessageBox(int answer, MessageBoxRecord* record = nullptr)
        : answer(answer), record(record) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    int answer;
    MessageBoxRecord* record;
};

// What a file dialog was asked for, filled in by the file dialog expectations.
struct FileDialogRecord {
    wxString title;
    wxString wildcard;
    wxString directory;
    wxString filename;  // the first one of a multiple selection
    int filterIndex = -1;
    long style = 0;
    wxWindow* parent = nullptr;
    int shown = 0;
};

void RecordFileDialog(const wxFileDialog& dialog, FileDialogRecord* record);

}  // namespace guitest

// Answer the program's file dialogs (with wxID_CANCEL; see above for paths).
namespace guitest {

template <class Dialog>
class FileDialogExpectation : public wxExpectModalBase<Dialog> {
public:
    explicit FileDialogExpectation(int answer, FileDialogRecord* record = nullptr)
        : answer(answer), record(record) {}

protected:
    int OnInvoked(Dialog* dialog) const override
    {
        RecordFileDialog(*dialog, record);
        return answer;
    }

private:
    int answer;
    FileDialogRecord* record;
};

}  // namespace guitest

template <>
class wxExpectModal<OpenFilesToProcessDialog>
    : public guitest::FileDialogExpectation<OpenFilesToProcessDialog> {
public:
    using FileDialogExpectation::FileDialogExpectation;
};

template <>
class wxExpectModal<OpenFileWithFileListDialog>
    : public guitest::FileDialogExpectation<OpenFileWithFileListDialog> {
public:
    using FileDialogExpectation::FileDialogExpectation;
};

// Answers the start screen as if the user had chosen text files, a file with
// a file list, or the exit button:
//   wxExpectModal<StartScreenDialog>::Files({"/tmp/a.txt"})
//   wxExpectModal<StartScreenDialog>::FileList("/tmp/list.txt")
//   wxExpectModal<StartScreenDialog>::Exit()
template <>
class wxExpectModal<StartScreenDialog> : public wxExpectModalBase<StartScreenDialog> {
public:
    static wxExpectModal Files(const wxArrayString& paths);
    static wxExpectModal FileList(const wxString& path);
    static wxExpectModal Exit();

protected:
    int OnInvoked(StartScreenDialog* dialog) const override;

private:
    enum class Choice { Files, FileList, Exit };
    wxExpectModal(Choice choice, const wxArrayString& paths, const wxString& listPath)
        : choice(choice), paths(paths), listPath(listPath) {}

    Choice choice;
    wxArrayString paths;
    wxString listPath;
};

// Drives the processing dialog as its modal loop would, tick by tick, until
// the run is over, calling `eachTick` (when given) after each tick, e.g. to
// press Cancel. Answers wxID_CANCEL when cancelled and wxID_OK otherwise.
template <>
class wxExpectModal<ProcessingDialog> : public wxExpectModalBase<ProcessingDialog> {
public:
    explicit wxExpectModal(std::function<void(ProcessingDialog&)> eachTick = {}) : eachTick(std::move(eachTick)) {}

protected:
    int OnInvoked(ProcessingDialog* dialog) const override;

private:
    std::function<void(ProcessingDialog&)> eachTick;
};

namespace guitest {

// A real MyFrame over a real MyFileConfig, as the application builds them.
class FrameHarness {
public:
    // Creates the store for "lnwright" from a fresh (removed) configuration
    // file, with AskBeforeRewriting off (set it for the tests of the question).
    FrameHarness();
    // Destroys the frame if it still exists, then the store (which writes the file).
    ~FrameHarness();
    FrameHarness(const FrameHarness&) = delete;
    FrameHarness& operator=(const FrameHarness&) = delete;

    // The store; set its members before Open as the test wants.
    MyFileConfig& Config() { return *config; }
    // A help controller for the frame; made on first use, before Open.
    wxHtmlHelpController& Help();

    // Creates the frame at the store's geometry (maximized if the store says so)
    // and shows it, as start-up does. The constructor may open dialogs (wrap
    // in wxTEST_DIALOG then) and may close the frame; see Frame().
    MyFrame* Open(const wxArrayString& files);
    // The same with the store's last command set to `command` first.
    MyFrame* Open(const wxArrayString& files, const wxString& command);
    MyFrame* OpenWithFileList(const wxString& listPath);

    // The frame, or null once it has been destroyed.
    MyFrame* Frame() const { return frame.get(); }
    // Close(true) on the frame and wait until the toolkit destroyed it; the
    // box naming the backups kept (MyFrame::ExitNotice), when there is one,
    // is answered with OK (its own tests check it).
    bool Close();
    // Wait until the frame (closed by the code under test) is destroyed.
    bool WaitUntilDestroyed(int timeoutMs = 5000);
    // Deletes the store now (writing the configuration file); Config() is gone afterwards.
    void DeleteConfig();

private:
    MyFrame* Create(const wxString& listPath, const wxArrayString& files, bool oneByOne);

    std::unique_ptr<MyFileConfig> config;
    std::unique_ptr<wxHtmlHelpController> help;
    wxWeakRef<MyFrame> frame;
};

// The user's ways of closing the main window, for tests that treat them alike.
struct FrameCloseWay {
    const char* name;
    std::function<void(MyFrame&)> close;
};
extern const FrameCloseWay FrameCloseWays[3];

}  // namespace guitest
