#include "frame/my_frame.h"

#include <algorithm>
#include <new>

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/filename.h>

#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "frame/app_icon.xpm"
#include "frame/file_drop_target.h"
#include "frame/recent_files.h"
#include "frame/resource_files.h"
#include "language/command.h"
#include "processing/file_selection.h"
#include "processing/selection_view.h"
#include "settings/my_file_config.h"

wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_TEXT(XRCID("command_line"), MyFrame::OnCommandLineText)
    EVT_TEXT_ENTER(XRCID("command_line"), MyFrame::OnCommandLineEnter)
    EVT_CHECKBOX(XRCID("changed_only"), MyFrame::OnChangedOnly)
    EVT_BUTTON(XRCID("start"), MyFrame::OnStartProcessing)
    EVT_BUTTON(wxID_EXIT, MyFrame::OnExitCommand)
    EVT_BUTTON(wxID_PREFERENCES, MyFrame::OnPreferences)
    EVT_BUTTON(wxID_OPEN, MyFrame::OnOpenFiles)
    EVT_BUTTON(XRCID("command_history"), MyFrame::OnCommandHistoryButton)
    EVT_MENU(wxID_OPEN, MyFrame::OnOpenFiles)
    EVT_MENU(ID_OPEN_WITH_FILE_LIST, MyFrame::OnOpenFileWithFileList)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, MyFrame::OnRecentFile)
    EVT_MENU(wxID_ADD, MyFrame::OnAddFiles)
    EVT_MENU(ID_ADD_FOLDER, MyFrame::OnAddFolder)
    EVT_MENU(wxID_CLOSE, MyFrame::OnCloseFile)
    EVT_MENU(ID_START_PROCESSING, MyFrame::OnStartProcessing)
    EVT_MENU(ID_UNDO_PROCESSING, MyFrame::OnUndoProcessing)
    EVT_UPDATE_UI(ID_UNDO_PROCESSING, MyFrame::OnUpdateUndoProcessing)
    EVT_MENU(wxID_PREFERENCES, MyFrame::OnPreferences)
    EVT_MENU(wxID_EXIT, MyFrame::OnExitCommand)
    EVT_MENU(wxID_HELP, MyFrame::OnHelp)
    EVT_MENU(wxID_ABOUT, MyFrame::OnAbout)
    EVT_HELP(ID_MAIN_FRAME, MyFrame::OnHelpRequest)
    EVT_NOTEBOOK_PAGE_CHANGED(XRCID("file_nb"), MyFrame::OnPageChanged)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, MyFrame::OnRowSelected)
    EVT_LIST_ITEM_FOCUSED(wxID_ANY, MyFrame::OnRowSelected)
    EVT_MENU(ID_PREVIOUS_FILE, MyFrame::OnPreviousFile)
    EVT_MENU(ID_NEXT_FILE, MyFrame::OnNextFile)
    EVT_CHAR_HOOK(MyFrame::OnCharHook)
    EVT_CLOSE(MyFrame::OnClose)
    EVT_SIZE(MyFrame::OnSize)
wxEND_EVENT_TABLE()

MyFrame::MyFrame(const wxString& title, const wxPoint& position, const wxSize& size,
                 const wxString& fileListPath, const wxArrayString& chosenPaths,
                 MyFileConfig* config, bool filesChosenOneByOne,
                 wxHtmlHelpController* helpController, const FolderWalkChoice* startWalk)
    : wxFrame(nullptr, ID_MAIN_FRAME, title, position, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              wxFrameNameStr),
      recentFiles(std::make_unique<RecentFiles>()),
      files(std::make_unique<FileSelection>(chosenPaths)),
      views(std::make_unique<SelectionView>(*files)),
      config(config),
      helpController(helpController)
{
    try {
        if (!filesChosenOneByOne) {
            wxArrayString listed;
            if (!ReadFileList(fileListPath, listed, true)) {
                AbortConstruction();
                return;
            }
            files->Replace(listed);
        } else if (!TakeChosenFolders(chosenPaths, startWalk)) {
            AbortConstruction();
            return;
        }
        if (!LoadMainPanel())
            return;
        CreateMenuBar();
        CreateStatusBar();
        FitToMainPanel();
        CreatePages(0);
        RememberStartFiles(filesChosenOneByOne ? chosenPaths : files->Paths(), startWalk);
        CreateAccelerators();
        command = std::make_unique<Command>();
        ApplyCommandPreferences();
        history.Load(config->CommandHistory);
        commandLine->SetValue(config->LastCommand);
        commandUndo.Changed(commandLine->GetValue());
        commandLine->Bind(wxEVT_KEY_DOWN, &MyFrame::OnCommandLineKey, this);
        ReloadExample();
        SetSize(-1, -1, size.GetWidth(), size.GetHeight(), wxSIZE_USE_EXISTING);
        SetIcon(wxIcon(app_icon_xpm));
        SetDropTarget(new FileDropTarget(*this));
        // The user's next move is typing a command: start there.
        commandLine->SetFocus();
        commandLine->SetInsertionPointEnd();
    } catch (const std::bad_alloc&) {
        // Cut short, the frame never got the stored size: without its
        // command it hands nothing back when it is destroyed.
        command.reset();
        ReportMemoryError();
    }
}

MyFrame::~MyFrame()
{
    if (command) {
        StoreWindowState();
        config->LastCommand = commandLine->GetValue();
        config->CommandHistory = history.Stored();
        config->RecentFiles = recentFiles->Stored();
    }
    if (config->DeleteBackupFilesAfterProgramExit && !backupFiles.IsEmpty())
        DeleteKeptBackups();
}

// The files and folders the window started with are recent; a folder walked
// without choices was walked as Add folder's defaults walk it.
void MyFrame::RememberStartFiles(const wxArrayString& chosen, const FolderWalkChoice* startWalk)
{
    for (const wxString& path : chosen) {
        if (wxFileName::DirExists(path))
            recentFiles->AddFolder(path, startWalk ? *startWalk : FolderWalkChoice());
        else
            recentFiles->Add(path);
    }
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
    commandLine = wxDynamicCast(FindWindow(XRCID("command_line")), wxTextCtrl);
    if (!commandLine)
        return RefuseIncompletePanel("command_line");
    rowDetail = wxDynamicCast(FindWindow(XRCID("row_detail")), wxTextCtrl);
    if (!rowDetail)
        return RefuseIncompletePanel("row_detail");
    rowDetail->SetFont(wxFontInfo(rowDetail->GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE));
    changedOnly = wxDynamicCast(FindWindow(XRCID("changed_only")), wxCheckBox);
    if (!changedOnly)
        return RefuseIncompletePanel("changed_only");
    changedOnly->SetValue(config->ChangedLinesOnly);
    files->ShowIn(*fileNotebook);
    return LoadSelectionViews();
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
// part of the example, within the display.
void MyFrame::FitToMainPanel()
{
    static const wxSize FirstStartSize(800, 560);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mainPanel, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    wxSize size = GetSize();
    size.IncTo(FromDIP(FirstStartSize));
    size.DecTo(DisplayArea().GetSize());
    SetSize(size);
}

// The window manager's frame is known only once the window is shown: until
// then the least size counts none, and as the window is first shown the
// toolkit hands it passing sizes below what its controls need (none at all,
// then the least size without the frame). The least size follows the frame,
// and below it the controls keep their last layout instead of being squeezed
// smaller than the toolkit can draw them (which it reports on standard error).
void MyFrame::OnSize(wxSizeEvent& event)
{
    wxSizer* sizer = GetSizer();
    if (!sizer) {
        event.Skip();
        return;
    }
    const wxSize least = sizer->GetMinSize();
    const wxSize leastWindow = ClientToWindowSize(least);
    if (!IsMaximized() && !IsFullScreen() && GetMinSize() != leastWindow)
        SetMinSize(leastWindow);
    const wxSize client = GetClientSize();
    if (client.x >= least.x && client.y >= least.y)
        event.Skip();
}

wxRect MyFrame::DisplayArea() const
{
    const int display = wxDisplay::GetFromWindow(this);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

// Where nothing was stored the window manager would place the window, often
// under the pointer with its bottom edge off the screen: the first start
// opens centred on the display, whole.
void MyFrame::PlaceOnFirstStart()
{
    wxRect placed(GetSize());
    placed.width = std::min(placed.width, DisplayArea().width);
    placed.height = std::min(placed.height, DisplayArea().height);
    SetSize(placed.CentreIn(DisplayArea()));
}

void MyFrame::StoreWindowState()
{
    const wxSize size = GetSize();
    const wxPoint position = GetPosition();
    const bool maximized = IsMaximized();
    int oldWidth = -1;
    int newWidth = -1;
    const bool noExample = !CurrentColumnWidths(oldWidth, newWidth);
    config->SetMainGeometry(size, position, maximized, noExample, oldWidth, newWidth);
}
