#include "frame/my_frame.h"

#include <new>

#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/program_constants.h"
#include "frame/app_icon.xpm"
#include "frame/file_drop_target.h"
#include "language/command.h"
#include "settings/my_file_config.h"

wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_TEXT(XRCID("command_line"), MyFrame::OnCommandLineText)
    EVT_TEXT_ENTER(XRCID("command_line"), MyFrame::OnCommandLineEnter)
    EVT_BUTTON(XRCID("start"), MyFrame::OnStartProcessing)
    EVT_BUTTON(wxID_EXIT, MyFrame::OnExitCommand)
    EVT_BUTTON(wxID_PREFERENCES, MyFrame::OnPreferences)
    EVT_BUTTON(wxID_OPEN, MyFrame::OnOpenFiles)
    EVT_MENU(wxID_OPEN, MyFrame::OnOpenFiles)
    EVT_MENU(ID_OPEN_WITH_FILE_LIST, MyFrame::OnOpenFileWithFileList)
    EVT_MENU(wxID_ADD, MyFrame::OnAddFiles)
    EVT_MENU(wxID_CLOSE, MyFrame::OnCloseFile)
    EVT_MENU(ID_START_PROCESSING, MyFrame::OnStartProcessing)
    EVT_MENU(wxID_PREFERENCES, MyFrame::OnPreferences)
    EVT_MENU(wxID_EXIT, MyFrame::OnExitCommand)
    EVT_MENU(wxID_HELP, MyFrame::OnHelp)
    EVT_MENU(wxID_ABOUT, MyFrame::OnAbout)
    EVT_HELP(ID_MAIN_FRAME, MyFrame::OnHelpRequest)
    EVT_NOTEBOOK_PAGE_CHANGED(XRCID("file_nb"), MyFrame::OnPageChanged)
wxEND_EVENT_TABLE()

MyFrame::MyFrame(const wxString& title, const wxPoint& position, const wxSize& size,
                 const wxString& fileListPath, const wxArrayString& chosenPaths,
                 MyFileConfig* config, bool filesChosenOneByOne,
                 wxHtmlHelpController* helpController)
    : wxFrame(nullptr, ID_MAIN_FRAME, title, position, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              wxFrameNameStr),
      mainPanel(nullptr),
      fileNotebook(nullptr),
      menuBar(nullptr),
      fileMenu(nullptr),
      helpMenu(nullptr),
      command(nullptr),
      files(chosenPaths),
      constructionAborted(false),
      config(config),
      helpController(helpController),
      pageEventsEnabled(true)
{
    try {
        if (!filesChosenOneByOne) {
            wxArrayString listed;
            if (!ReadFileList(fileListPath, listed, true)) {
                AbortConstruction();
                return;
            }
            files = listed;
        }
        if (!LoadMainPanel())
            return;
        CreateMenuBar();
        CreateStatusBar();
        FitToMainPanel();
        CreatePages(0);
        CreateAccelerators();
        command = new Command;
        ApplyKeepLines();
        CommandLine()->SetValue(config->LastCommand);
        ReloadExample();
        SetSize(-1, -1, size.GetWidth(), size.GetHeight(), wxSIZE_USE_EXISTING);
        SetIcon(wxIcon(app_icon_xpm));
        SetDropTarget(new FileDropTarget(*this));
        // The user's next move is typing a command: start there.
        CommandLine()->SetFocus();
        CommandLine()->SetInsertionPointEnd();
        constructionComplete = true;
    } catch (const std::bad_alloc&) {
        ReportMemoryError();
    }
}

MyFrame::~MyFrame()
{
    if (constructionAborted)
        return;
    delete command;
    command = nullptr;
    exampleLines.Clear();
    // A construction cut short by a fatal report never got the stored size or
    // the last command, so there is nothing of the user's to hand back.
    if (constructionComplete) {
        StoreWindowState();
        config->LastCommand = CommandLine()->GetValue();
    }
    if (config->DeleteBackupFilesAfterProgramExit)
        DeleteKeptBackups();
}

// The frame has not been shown yet; closing it lets the program end through
// the ordinary shut-down without anything being stored.
void MyFrame::AbortConstruction()
{
    constructionAborted = true;
    Close(true);
}

bool MyFrame::LoadMainPanel()
{
    mainPanel = wxXmlResource::Get()->LoadPanel(this, "main_panel");
    if (!mainPanel)
        return RefuseIncompletePanel("main_panel");
    fileNotebook = wxDynamicCast(FindWindow(XRCID("file_nb")), wxNotebook);
    if (!fileNotebook)
        return RefuseIncompletePanel("file_nb");
    if (!CommandLine())
        return RefuseIncompletePanel("command_line");
    return true;
}

bool MyFrame::RefuseIncompletePanel(const wxString& missingControl)
{
    wxMessageBox(wxString::Format("The main window's resource %s is incomplete: the control %s "
                                  "is missing.",
                                  program::MainPanelResource, missingControl),
                 "Error", wxOK | wxICON_ERROR, this);
    AbortConstruction();
    return false;
}

// The frame's minimum is what its controls need (so no button is ever cut
// off), and before any size was stored it opens large enough to show a useful
// part of the example.
void MyFrame::FitToMainPanel()
{
    static const wxSize FirstStartSize(800, 560);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mainPanel, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    wxSize size = GetSize();
    size.IncTo(FromDIP(FirstStartSize));
    SetSize(size);
}

void MyFrame::StoreWindowState()
{
    const wxSize size = GetSize();
    const wxPoint position = GetPosition();
    const bool maximized = IsMaximized();
    wxListView* list = fileNotebook && fileNotebook->GetSelection() != wxNOT_FOUND
                           ? CurrentList()
                           : nullptr;
    if (list)
        config->SetMainGeometry(size, position, maximized, false, list->GetColumnWidth(0),
                                list->GetColumnWidth(1));
    else
        config->SetMainGeometry(size, position, maximized, true, -1, -1);
}
