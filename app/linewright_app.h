#pragma once

#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include "app/launch_arguments.h"
#include "frame/my_frame.h"

class MyFileConfig;
class wxFileConfig;
class wxHtmlHelpController;

// The application object: loads the resources, asks which files to work on,
// creates the configuration store, the help controller and the main frame,
// and releases the store and the help controller at the end.
class LinewrightApp : public wxApp {
public:
    LinewrightApp();
    ~LinewrightApp() override;

    bool OnInit() override;
    int OnExit() override;
    // Running out of memory in an event handler is reported by the main
    // frame, which then closes; anything else is left to the toolkit.
    bool OnExceptionInMainLoop() override;

    // Starts as the command line asks: with files or a file with file list
    // straight into the main window, otherwise through the start screen.
    bool Launch(const LaunchArguments& arguments);

    // Registers the XRC handlers and loads the three resource files in order
    // from the first of the folders holding data/; false as soon as one of
    // them fails to load (the rest stay unloaded).
    static bool LoadResources(const std::vector<wxString>& folders);
    // Lets the help controller read the manual, a zipped help book.
    static void RegisterHelpFileSystem();

    // The exit status of a start that ended without the main window (where
    // the toolkit would give -1, seen as 255): 0 for --help, --version and a
    // start screen left by Exit, 2 for a refused command line, 1 when the
    // program could not start.
    static int NotStartedStatus() { return notStartedStatus; }

    MyFileConfig* Config() const { return config.get(); }
    wxHtmlHelpController* HelpController() const { return helpController.get(); }

protected:
    // The folders searched for data/ and the help book, best first.
    virtual std::vector<wxString> SearchFolders() const;

private:
    bool StartUp(const LaunchArguments& arguments);
    void ReleaseOwned();

    std::unique_ptr<MyFileConfig> config;
    // Outlives the controller, which writes its settings when it goes.
    std::unique_ptr<wxFileConfig> helpConfig;
    std::unique_ptr<wxHtmlHelpController> helpController;
    wxWeakRef<MyFrame> frame;
    static int notStartedStatus;
};
