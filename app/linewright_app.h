#pragma once

#include <wx/app.h>

class MyFileConfig;
class MyFrame;
class wxHtmlHelpController;

// The application object: loads the resources, asks which files to work on,
// creates the configuration store, the help controller and the main frame,
// and releases the store and the help controller at the end.
class LinewrightApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    // Registers the XRC handlers and loads the three resource files in order;
    // false as soon as one of them fails to load (the rest stay unloaded).
    static bool LoadResources();
    // Lets the help controller read the manual, a zipped help book.
    static void RegisterHelpFileSystem();

    MyFileConfig* Config() const { return config; }
    wxHtmlHelpController* HelpController() const { return helpController; }

private:
    bool StartUp(MyFrame*& frame);
    void ReleaseOwned();

    MyFileConfig* config = nullptr;
    wxHtmlHelpController* helpController = nullptr;
};
