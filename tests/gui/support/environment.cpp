// The private folders of a test run and the application object.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/xrc/xmlres.h>

#include "app/linewright_app.h"
#include "app/program_constants.h"
#include "files/scratch_folder.h"
#include "harness_state.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

namespace fs = std::filesystem;

namespace guitest {

namespace detail {

// Empty until PrepareEnvironment fills it; SourceDir, WorkDir and the other accessors just read
// it.
Paths& HarnessPaths()
{
    static Paths paths;
    return paths;
}

namespace {

wxString FromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    // An unset variable and one set to nothing both give the fallback.
    return wxString::FromUTF8(value && *value ? value : fallback);
}

// Everything the run makes lives in here.
std::unique_ptr<ScratchFolder>& RootFolder()
{
    static std::unique_ptr<ScratchFolder> folder;
    return folder;
}

// The working directory gets its own copy of data/, and the manual when one was built.
void FillWorkDir(const fs::path& work, const fs::path& source, const fs::path& lnw)
{
    fs::create_directories(work);
    fs::copy(source / "data", work / "data", fs::copy_options::recursive);
    // The data copy above throws on failure, which ends the run, while the manual is optional: no
    // binary path, no book or a failed copy leaves the folder without it.
    if (!lnw.empty()) {
        const fs::path book = lnw.parent_path() / "lnw.htb";
        std::error_code ignored;
        if (fs::exists(book, ignored))
            fs::copy_file(book, work / "lnw.htb", ignored);
    }
}

}  // namespace

// Must run before wxEntry, so that HOME and the working directory are in place when the
// application object starts up and loads its resources from wxGetCwd(). The failures handled here
// end the process with status 2 before a test has run.
void PrepareEnvironment()
{
    Paths& paths = HarnessPaths();
    paths.source = FromEnvironment("LNW_SOURCE_DIR", LNW_DEFAULT_SOURCE_DIR);
    paths.lnw = FromEnvironment("LNW_BINARY", "");
    try {
        RootFolder() = std::make_unique<ScratchFolder>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Cannot make the test folder: %s\n", error.what());
        std::exit(2);
    }
    const fs::path root = RootFolder()->Path();
    paths.root = wxString::FromUTF8(root.string());
    paths.home = wxString::FromUTF8((root / "home").string());
    paths.work = wxString::FromUTF8((root / "work").string());

    fs::create_directories(root / "home" / ".config");
    // The last argument replaces a value inherited from the caller's environment.
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "home" / ".config").c_str(), 1);
    try {
        FillWorkDir(root / "work", paths.source.utf8_string(), paths.lnw.utf8_string());
    } catch (const fs::filesystem_error& error) {
        std::fprintf(stderr, "Cannot prepare the working directory: %s\n", error.what());
        std::exit(2);
    }
    if (chdir((root / "work").c_str()) != 0) {
        std::perror("chdir");
        std::exit(2);
    }
}

void RemoveEnvironment()
{
    if (!RootFolder())
        return;
    std::error_code ignored;
    // Leave the working folder first, so the process does not stand in a directory that is being
    // deleted.
    fs::current_path(fs::temp_directory_path(), ignored);
    RootFolder().reset();
}

}  // namespace detail

wxString SourceDir() { return detail::HarnessPaths().source; }
wxString LnwBinary() { return detail::HarnessPaths().lnw; }
wxString WorkDir() { return detail::HarnessPaths().work; }
wxString HomeDir() { return detail::HarnessPaths().home; }

wxString UserConfigPath()
{
    return MyFileConfig::LocalFilePath(program::ConfigName);
}

void RemoveUserConfig()
{
    std::error_code ignored;
    // A file that is not there is no error for fs::remove, and the error code keeps other file
    // system failures from throwing.
    fs::remove(UserConfigPath().utf8_string(), ignored);
}

namespace detail {

std::vector<wxString>& ExtraSearchFolders()
{
    static std::vector<wxString> folders;
    return folders;
}

}  // namespace detail

// Replaces the whole list, and the destructor empties it, so only one scope can be in force at a
// time.
SearchFoldersScope::SearchFoldersScope(const std::vector<wxString>& folders)
{
    detail::ExtraSearchFolders() = folders;
}

SearchFoldersScope::~SearchFoldersScope()
{
    detail::ExtraSearchFolders().clear();
}

LinewrightApp& App()
{
    return *static_cast<LinewrightApp*>(wxTheApp);
}

bool RunStartUp()
{
    // The qualified name bypasses virtual dispatch: the test application's own OnInit would
    // install the hooks again and queue a second RUN_ALL_TESTS.
    return App().LinewrightApp::OnInit();
}

int RunShutDown()
{
    // Qualified for the same reason: the override would also remove the dialog guard while tests
    // still run.
    return App().LinewrightApp::OnExit();
}

void UnloadResources()
{
    // A fresh resource object forgets every file, wherever it was loaded from.
    delete wxXmlResource::Set(new wxXmlResource);
}

bool ReloadResources()
{
    UnloadResources();
    return LinewrightApp::LoadResources({wxGetCwd()});
}

}  // namespace guitest
