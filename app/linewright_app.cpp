#include "app/linewright_app.h"

#include <new>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

#include "app/program_constants.h"
#include "frame/my_frame.h"
#include "frame/start_screen_dialog.h"
#include "settings/my_file_config.h"

bool LinewrightApp::LoadResources()
{
    wxXmlResource::Get()->InitAllHandlers();
    for (const char* path : {program::StartScreenResource, program::MainPanelResource,
                             program::PreferencesResource}) {
        // The loader takes a name it cannot find for a pattern, and a pattern
        // in a missing folder trips an assertion; report it as the loader does.
        if (!wxFileName::FileExists(path)) {
            wxLogError("Cannot load resources from file '%s'.", path);
            return false;
        }
        if (!wxXmlResource::Get()->Load(path))
            return false;
    }
    return true;
}

void LinewrightApp::RegisterHelpFileSystem()
{
    static bool registered = false;
    if (!registered) {
        wxFileSystem::AddHandler(new wxZipFSHandler);
        registered = true;
    }
}

bool LinewrightApp::OnInit()
{
    config = nullptr;
    helpController = nullptr;
    RegisterHelpFileSystem();
    if (!LoadResources())
        return false;
    MyFrame* frame = nullptr;
    try {
        return StartUp(frame);
    } catch (const std::bad_alloc&) {
        // The frame borrows the store, so it goes first.
        delete frame;
        ReleaseOwned();
        wxMessageBox("Memory allocation error. Memory is probably full.", "Error",
                     wxOK | wxICON_ERROR);
        return false;
    }
}

bool LinewrightApp::StartUp(MyFrame*& frame)
{
    StartScreenDialog startScreen(nullptr);
    if (startScreen.ShowModal() != wxID_OK)
        return false;

    const bool filesChosenOneByOne = startScreen.m_standard_files;
    wxArrayString chosenPaths;
    wxString fileListPath;
    if (filesChosenOneByOne)
        chosenPaths = startScreen.m_files;
    else
        fileListPath = startScreen.m_file_list_path;

    config = new MyFileConfig(program::ConfigName);
    wxSize size;
    wxPoint position;
    bool maximized = false;
    config->GetMainGeometry(size, position, maximized);

    helpController = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
    helpController->Initialize(wxGetCwd() + wxFILE_SEP_PATH + program::HelpFile);

    frame = new MyFrame(program::Name, position, size, fileListPath, chosenPaths, config,
                        filesChosenOneByOne, helpController);
    // A frame that gave up during construction has already closed itself;
    // it is not shown, only destroyed when the event loop runs.
    if (!frame->ConstructionAborted()) {
        if (maximized)
            frame->Maximize();
        frame->Show();
    }
    SetTopWindow(frame);
    return true;
}

int LinewrightApp::OnExit()
{
    ReleaseOwned();
    return 0;
}

// The store writes the configuration file when it is deleted.
void LinewrightApp::ReleaseOwned()
{
    delete config;
    config = nullptr;
    delete helpController;
    helpController = nullptr;
}
