/*
 * Takes the application from its command line to the main window and down again. OnInit converts
 * the arguments and passes them to Launch, which answers help, version and refusal without a
 * window, or else loads the resources and calls StartUp to gather the files and build the
 * configuration, help objects and frame. notStartedStatus is set along the way, so that a start
 * that ends early leaves its exit status behind. The frame works with borrowed pointers to the
 * configuration store and the help controller, which must outlive it.
 */
#include "app/linewright_app.h"

#include <cstdio>
#include <new>
#include <string>

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

#include "app/help_viewer.h"
#include "app/program_constants.h"
#include "app/resource_folders.h"
#include "files/path_text.h"
#include "frame/my_frame.h"
#include "frame/start_screen_dialog.h"
#include "processing/byte_text.h"
#include "settings/my_file_config.h"

namespace {

wxString FolderList(const std::vector<wxString>& folders)
{
    wxString list;
    for (const wxString& folder : folders)
        list += (list.empty() ? "" : ", ") + folder;
    return list;
}

// The paths a user typed count from the working directory of the start.
wxString TypedPath(const std::string& typed)
{
    return PathFromBytes(ResolvedPath(typed));
}

}  // namespace

bool LinewrightApp::LoadResources(const std::vector<wxString>& folders)
{
    wxXmlResource::Get()->InitAllHandlers();
    // The start screen's file alone decides the folder; the other resources are then expected in
    // the same one, with no further search for each.
    wxString folder = FirstFolderHolding(folders, program::StartScreenResource);
    const bool found = !folder.empty();
    // With no match the first folder still serves, so the loop has a full path to test and can
    // report the missing file.
    if (!found && !folders.empty())
        folder = folders.front();
    for (const char* path : {program::StartScreenResource, program::MainPanelResource,
                             program::PreferencesResource, program::ProcessingProgressResource,
                             program::AddFolderResource, program::WalkProgressResource}) {
        const wxString full = folder + wxFILE_SEP_PATH + path;
        // The loader takes a name it cannot find for a pattern, and a pattern
        // in a missing folder trips an assertion; report it as the loader does.
        if (!wxFileName::FileExists(full)) {
            wxLogError("Cannot load resources from file '%s'.", path);
            if (!found)
                wxLogError("Looked for it in: %s", FolderList(folders));
            return false;
        }
        if (!wxXmlResource::Get()->Load(full))
            return false;
    }
    return true;
}

std::vector<wxString> LinewrightApp::SearchFolders() const
{
    return ResourceFoldersOfThisProcess();
}

void LinewrightApp::RegisterHelpFileSystem()
{
    // Keeps a second call in the same process from adding another handler; wxFileSystem takes
    // ownership of the one it is given.
    static bool registered = false;
    if (!registered) {
        wxFileSystem::AddHandler(new wxZipFSHandler);
        registered = true;
    }
}

// Begins as 1 so that a toolkit failure before Launch is reached also counts as a failed start.
int LinewrightApp::notStartedStatus = 1;

LinewrightApp::LinewrightApp() = default;
LinewrightApp::~LinewrightApp() = default;

bool LinewrightApp::OnInit()
{
    std::vector<std::string> typed;
    for (int i = 1; i < argc; ++i)
        typed.push_back(PathBytes(argv[i]));
    return Launch(ParseLaunchArguments(typed));
}

bool LinewrightApp::Launch(const LaunchArguments& arguments)
{
    // Holds for help and version; a refusal and a real start each overwrite it.
    notStartedStatus = 0;
    switch (arguments.action) {
    case LaunchArguments::Action::ShowHelp:
        std::fputs(LaunchUsage().c_str(), stdout);
        return false;
    case LaunchArguments::Action::ShowVersion:
        std::fputs(LaunchVersion().c_str(), stdout);
        return false;
    case LaunchArguments::Action::Refuse:
        std::fprintf(stderr, "linewright: %s (see linewright --help)\n",
                     arguments.problem.c_str());
        notStartedStatus = kUsageExitStatus;
        return false;
    case LaunchArguments::Action::Start:
        break;
    }
    // Until the start screen was left or the main window made.
    notStartedStatus = 1;
    RegisterHelpFileSystem();
    if (!LoadResources(SearchFolders()))
        return false;
    // If memory runs out before the frame is assigned, the weak reference is still null and
    // deleting it does nothing.
    try {
        return StartUp(arguments);
    } catch (const std::bad_alloc&) {
        // The frame borrows the store, so it goes first.
        delete frame.get();
        ReleaseOwned();
        // The box needs memory itself, so it comes after the frame and the owned objects are
        // freed.
        wxMessageBox("Memory allocation error. Memory is probably full.", "Error",
                     wxOK | wxICON_ERROR);
        return false;
    }
}

bool LinewrightApp::StartUp(const LaunchArguments& arguments)
{
    bool filesChosenOneByOne = true;
    wxString chosenFolder;  // of a choice made on the start screen
    wxArrayString chosenPaths;
    wxString fileListPath;
    bool folderChosen = false;
    FolderWalkChoice walk;
    if (!arguments.listFile.empty()) {
        filesChosenOneByOne = false;
        fileListPath = TypedPath(arguments.listFile);
    } else if (!arguments.files.empty()) {
        for (const std::string& file : arguments.files)
            chosenPaths.Add(TypedPath(file));
    } else {
        StartScreenDialog startScreen(nullptr);
        // The stored choices are read by configuration name because the store does not exist yet;
        // it is created only once the start screen has been accepted.
        startScreen.m_folder = MyFileConfig::StoredLastFolder(program::ConfigName);
        startScreen.m_walk = MyFileConfig::StoredWalkChoice(program::ConfigName);
        if (startScreen.ShowModal() != wxID_OK) {
            notStartedStatus = 0;  // the user's choice
            return false;
        }
        chosenFolder = startScreen.m_folder;
        folderChosen = startScreen.m_folder_chosen;
        walk = startScreen.m_walk;
        // A chosen folder also counts as files chosen one by one: its path becomes the single
        // entry of chosenPaths, and walk accompanies it to the frame.
        filesChosenOneByOne = folderChosen || startScreen.m_standard_files;
        if (folderChosen)
            chosenPaths.Add(startScreen.m_folder_path);
        else if (filesChosenOneByOne)
            chosenPaths = startScreen.m_files;
        else
            fileListPath = startScreen.m_file_list_path;
    }

    config = std::make_unique<MyFileConfig>(program::ConfigName);
    wxSize size;
    wxPoint position;
    bool maximized = false;
    config->GetMainGeometry(size, position, maximized);
    // Empty when the command line named the files, so the stored last folder stays as it was.
    if (!chosenFolder.empty())
        config->LastFolder = chosenFolder;
    if (folderChosen)
        config->SetWalkChoice(walk);

    // Created before the controller that points to it; ReleaseOwned takes them down in the
    // opposite order.
    helpConfig = MakeHelpViewerConfig();
    helpController = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, nullptr);
    SetUpHelpViewer(*helpController, *helpConfig);
    // The controller takes lnw.chm to mean the built book lnw.htb beside it.
    wxString helpFolder = FirstFolderHolding(SearchFolders(), program::HelpBook);
    // A missing book does not stop the start; the working directory merely completes the path.
    if (helpFolder.empty())
        helpFolder = wxGetCwd();
    helpController->Initialize(helpFolder + wxFILE_SEP_PATH + program::HelpFile);

    // The frame receives a pointer to the local walk, which is valid only until StartUp returns,
    // so a later use needs a copy. The frame itself is not held by a smart pointer because
    // wxWidgets deletes top-level windows; the weak reference turns null when that happens.
    frame = new MyFrame(program::Name, position, size, fileListPath, chosenPaths, config.get(),
                        filesChosenOneByOne, helpController.get(), folderChosen ? &walk : nullptr);
    // A frame that gave up during construction has already closed itself;
    // it is not shown, only destroyed when the event loop runs.
    if (!frame->ConstructionAborted()) {
        // Placing and maximizing come before Show, so the window first appears in its final place
        // and size.
        if (position == wxDefaultPosition)
            frame->PlaceOnFirstStart();
        if (maximized)
            frame->Maximize();
        frame->Show();
    }
    SetTopWindow(frame);
    return true;
}

// Rethrows the current exception to find out its type. For std::bad_alloc the result true keeps
// the event loop running, which the frame needs in order to close; another type is not caught here
// and leaves the function.
bool LinewrightApp::OnExceptionInMainLoop()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // The weak reference is null once the frame has been destroyed, and then there is no
        // window to report through.
        if (frame)
            frame->ReportMemoryError();
        return true;
    }
}

int LinewrightApp::OnExit()
{
    ReleaseOwned();
    return 0;
}

// The store writes the configuration file when it is deleted.
void LinewrightApp::ReleaseOwned()
{
    // The controller must go before helpConfig, since it still writes to it while being destroyed.
    // Resetting an empty pointer does nothing, so a repeated call changes nothing.
    config.reset();
    helpController.reset();
    helpConfig.reset();
}
