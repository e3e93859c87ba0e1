#pragma once

#include <memory>
#include <string>

#include <wx/arrstr.h>
#include <wx/frame.h>

#include "files/file_error.h"
#include "frame/command_history.h"
#include "frame/text_undo.h"
#include "files/parallel_rewrite.h"
#include "settings/folder_walk_choice.h"

class Command;
class AllChangesList;
class ExampleList;
class FileSelection;
class SelectionList;
class SelectionView;
class MyFileConfig;
class PreviewLines;
class RecentFiles;
struct SyntaxError;
class wxAboutDialogInfo;
class wxBookCtrlEvent;
class wxCheckBox;
class wxHtmlHelpController;
class wxHelpEvent;
class wxListEvent;
class wxListView;
class wxMenu;
class wxMenuBar;
class wxNotebook;
class wxPanel;
class wxTextCtrl;

// What Help - About shows: name, version, icon, licence (MIT), website.
wxAboutDialogInfo AboutInfo();

// The program's own command ids; all other commands use stock ids.
enum {
    ID_OPEN_WITH_FILE_LIST = 0,
    ID_START_PROCESSING = 1,
    ID_MAIN_FRAME = 2,
    ID_UNDO_PROCESSING = 3,
    ID_ADD_FOLDER = 4,
    // Keys only (Ctrl+PageUp, Ctrl+PageDown), so that they work from the command line too.
    ID_PREVIOUS_FILE = wxID_HIGHEST + 1,
    ID_NEXT_FILE,
};

// The main window: one notebook page per open file showing its example,
// the command line, the menus, and the commands that open, add, close and
// process files.
class MyFrame : public wxFrame {
public:
    // One file failure, handed to ReportFileError; never thrown.
    class FileError {
    public:
        using Kind = FileErrorKind;
        FileError(const wxString& fileName, Kind kind) : fileName(fileName), kind(kind) {}
        const wxString& FileName() const { return fileName; }
        Kind GetKind() const { return kind; }

    private:
        wxString fileName;
        Kind kind;
    };

    MyFrame(const wxString& title, const wxPoint& position, const wxSize& size,
            const wxString& fileListPath, const wxArrayString& chosenPaths, MyFileConfig* config,
            bool filesChosenOneByOne, wxHtmlHelpController* helpController,
            const FolderWalkChoice* startWalk = nullptr);
    ~MyFrame() override;

    // Shell: exit, help, about and the fatal reports.
    void OnExitCommand(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnHelpRequest(wxHelpEvent& event);
    void ShowManual();
    // One page of the manual, for a dialog (over) that has its own help.
    void ShowManualSection(wxWindow* over, const wxString& section);
    void OnAbout(wxCommandEvent& event);
    void OnPreviousFile(wxCommandEvent& event);
    void OnNextFile(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void ReportMemoryError();
    void ReportInternalError();
    // The keep-line and characters preferences, handed to the command.
    void ApplyCommandPreferences();

    // The open-file set. Each file command asks, then acts; the acting half
    // takes the answer as arguments so that it can be driven directly.
    void CreatePages(int first);
    // The file at `position` of the selection becomes the current one, with
    // a page of its own.
    void ShowFile(std::size_t position);
    void RemoveFileAt(int position);
    bool ReadFileList(const wxString& listPath, wxArrayString& paths, bool askWhenNone);
    // The start screen, after a box saying that no file is open unless the
    // user was `told` so already.
    bool AskForFiles(wxArrayString& paths, bool told = false);
    bool RefillEmptySelection(bool told = false);
    // "There are no files opened..." before the start screen is shown again.
    static wxString NoFilesText();
    void ReportFileError(const FileError& error);
    void OnOpenFiles(wxCommandEvent& event);
    void OnOpenFileWithFileList(wxCommandEvent& event);
    void OnAddFiles(wxCommandEvent& event);
    void OnCloseFile(wxCommandEvent& event);
    // File - Open recent: the file opened again, or dropped from the list
    // when it is gone.
    void OnRecentFile(wxCommandEvent& event);
    const RecentFiles& Recent() const { return *recentFiles; }
    void OpenFiles(const wxArrayString& paths);
    // The files of `folder`, walked with `choice`, in place of the selection
    // (a recent folder opened again).
    void OpenFolder(const wxString& folder, const FolderWalkChoice& choice);
    void OpenFileWithFileList(const wxString& listPath);
    // Folders among `paths` are walked as lnw -r walks them by default.
    void AddFiles(const wxArrayString& paths);
    // File - Add folder: chooses a folder and how to walk it; the walk runs
    // in the background, and its files join the selection in path order.
    void OnAddFolder(wxCommandEvent& event);
    void AddFolder(const wxString& folder, const FolderWalkChoice& choice);
    // What the last walk left out that the user may not expect, in one line
    // ("Left out 2 binary files and 3 files reached twice."); empty when nothing.
    const wxString& WalkNote() const { return walkNote; }
    // The files or the pages changed: the views of the selection follow.
    void SelectionChanged();
    // Files of the selection were written: All changes looks at them again.
    void FilesWritten();
    // All changes follows the command `text`.
    void ScanAllChanges(const std::string& text);
    // The file becomes current, its page showing `line` (0-based) selected.
    void ShowFileAtLine(std::size_t position, std::uint64_t line);
    SelectionList* FilesView() const { return selectionList; }
    AllChangesList* ChangesList() const { return allChanges; }
    SelectionView& Views() const { return *views; }
    wxNotebook* SideNotebook() const { return sideNotebook; }

    // Batch transformation with backups.
    bool BackUpFile(const wxString& path, const wxString& backupPath);
    bool TransformFile(const wxString& path);
    // The same, telling the reporter instead of the log what went wrong.
    bool TransformFile(const wxString& path, ProblemReporter& reporter);
    void DeleteKeptBackups();
    void OnStartProcessing(wxCommandEvent& event);
    // A close during a run stops the run and is made again once it is over.
    // Otherwise the window says which backups of this session are kept.
    void OnClose(wxCloseEvent& event);
    // That notice (see KeptBackupsNotice); empty when no backup of this
    // session is left or the preference deletes them at exit.
    wxString ExitNotice() const;
    void MarkSyntaxError(const SyntaxError& error);
    // Undo of the last run: its files put back from their backups. The menu
    // item's help says why it is unavailable when backups are deleted at once.
    static constexpr const char* kUndoProcessingHelp = "Puts back the files of the last processing from their backups";
    static constexpr const char* kUndoUnavailableHelp =
        "Unavailable: backups are deleted at once after processing (see Preferences, Keep a backup)";
    void OnUndoProcessing(wxCommandEvent& event);
    void OnUpdateUndoProcessing(wxUpdateUIEvent& event);
    // How many files a run rewrites at once (the number of cores unless set).
    void SetProcessingWorkers(unsigned workers) { processingWorkers = workers; }
    // The file system a run works on (the real one unless set).
    void SetProcessingFileSystem(FileSystem& system) { processingSystem = &system; }
    // The files of the last run that an undo would put back.
    const std::vector<ParallelRewrite::RewrittenFile>& LastRun() const { return lastRun; }

    // The example window.
    // False, with the `reason`, when the file cannot be read.
    bool LoadExampleLines(const wxString& path, PreviewLines& lines, std::string& reason);
    bool LoadCurrentExample(std::string& reason);
    void ReloadExample();
    void RefreshExample();
    void FillOldColumn();
    void OnCommandLineText(wxCommandEvent& event);
    void OnCommandLineEnter(wxCommandEvent& event);
    // The list shows only the lines the command changes, or every line again.
    void OnChangedOnly(wxCommandEvent& event);
    // Up and Down walk the commands used before; Ctrl+Z and Ctrl+Shift+Z
    // (or Ctrl+Y) undo and redo typing.
    void OnCommandLineKey(wxKeyEvent& event);
    void OnCommandHistoryButton(wxCommandEvent& event);
    // A command used: it becomes the newest of the history.
    void RememberCommand();
    const CommandHistory& History() const { return history; }
    // The command line shows `text` as if typed, without a step to undo.
    void PutCommand(const wxString& text);
    void OnPageChanged(wxBookCtrlEvent& event);
    // The detail below the list: the current page's selected line whole.
    void ShowRowDetail();
    void OnRowSelected(wxListEvent& event);
    wxTextCtrl* RowDetail() const { return rowDetail; }

    // Read access for the parts of the program and its tests.
    const wxArrayString& Files() const;
    const wxArrayString& BackupFiles() const { return backupFiles; }
    // The lines loaded for the example window (none while nothing is loaded).
    const PreviewLines& ExampleLines() const;
    wxNotebook* FileNotebook() const { return fileNotebook; }
    wxListView* CurrentList() const;
    wxTextCtrl* CommandLine() const { return commandLine; }
    Command* GetCommand() const { return command.get(); }
    MyFileConfig* Config() const { return config; }
    // Opens centred on the display and within it, where no place was stored.
    void PlaceOnFirstStart();
    // Construction found no usable file list and closed the frame unshown.
    bool ConstructionAborted() const { return constructionAborted; }

private:
    void StoreWindowState();
    void CreateMenuBar();
    void CreateAccelerators();
    void AbortConstruction();
    void RememberStartFiles(const wxArrayString& chosen, const FolderWalkChoice* startWalk);
    // The selection becomes `paths`, each with its page while there is room.
    void ReplaceSelection(const wxArrayString& paths);
    bool LoadMainPanel();
    bool LoadSelectionViews();
    bool RefuseIncompletePanel(const wxString& missingControl);
    void FitToMainPanel();
    void OnSize(wxSizeEvent& event);
    wxRect DisplayArea() const;
    ExampleList* CurrentExampleList() const;
    // The current page's example column widths; false when no page shows an example.
    bool CurrentColumnWidths(int& oldWidth, int& newWidth) const;
    ExampleList& OpenPage(std::size_t position);
    bool TakeChosenFolders(const wxArrayString& chosenPaths, const FolderWalkChoice* startWalk);
    // The files that `chosen` stands for: folders walked by `rules` in the
    // background (the selection's files left to it when `adding`), with
    // `walked` telling which files a walk gave. False when cancelled.
    bool ExpandChosen(const wxArrayString& chosen, const WalkRules& rules, bool adding, wxArrayString& found,
                      std::vector<bool>* walked = nullptr);
    void AddFound(const wxArrayString& found, const std::vector<bool>& walked);

    wxPanel* mainPanel = nullptr;
    wxNotebook* fileNotebook = nullptr;
    wxNotebook* sideNotebook = nullptr;
    SelectionList* selectionList = nullptr;
    AllChangesList* allChanges = nullptr;
    wxTextCtrl* commandLine = nullptr;
    wxTextCtrl* rowDetail = nullptr;
    wxCheckBox* changedOnly = nullptr;
    wxMenuBar* menuBar = nullptr;
    wxMenu* fileMenu = nullptr;
    wxMenu* helpMenu = nullptr;
    std::unique_ptr<RecentFiles> recentFiles;
    // Made during construction; a frame without it (construction aborted or
    // cut short) was never in use and hands nothing back to the store.
    std::unique_ptr<Command> command;
    // The selection, each file with its page; the pages own the example lines.
    std::unique_ptr<FileSelection> files;
    // The list of every file and All changes, over the selection.
    std::unique_ptr<SelectionView> views;
    wxArrayString backupFiles;
    std::vector<ParallelRewrite::RewrittenFile> lastRun;
    // The run in progress: it and its dialog live on the stack of
    // OnStartProcessing, so the frame must not be destroyed before it ends.
    ParallelRewrite* runningProcessing = nullptr;
    bool closeAfterRun = false;
    unsigned processingWorkers = ParallelRun::DefaultWorkers();
    FileSystem* processingSystem = &RealFileSystem();
    bool constructionAborted = false;
    MyFileConfig* config;
    wxHtmlHelpController* helpController;
    bool pageEventsEnabled = true;
    CommandHistory history;
    TextUndo commandUndo;
    // The command line is being set from the history or by an undo.
    bool puttingCommand = false;
    wxString walkNote;

    wxDECLARE_EVENT_TABLE();
};
