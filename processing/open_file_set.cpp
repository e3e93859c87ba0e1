/*
 * Keeps the window's set of files and the notebook pages that show them in step, whether files are
 * opened, added, removed or recalled from the recent ones. Chosen paths first pass through
 * ExpandChosen, which replaces folders by the files found in them; the result then replaces the
 * selection or is appended to it, and pages are made while there is room. A file can therefore be
 * selected without having a page until ShowFile opens one. Page changes made here run under
 * PageEventsOff, so the code that makes them also has to see to loading the example.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "frame/file_dialogs.h"
#include "frame/my_frame.h"
#include "frame/start_screen_dialog.h"
#include "files/file_list.h"
#include "processing/byte_text.h"
#include "processing/example_list.h"
#include "frame/recent_files.h"
#include "processing/file_selection.h"
#include "processing/folder_expansion.h"
#include "processing/frame_problem_reporter.h"
#include "processing/walk_progress_dialog.h"
#include "frame/add_folder_dialog.h"
#include "processing/page_changes.h"
#include "program_version.h"
#include "settings/my_file_config.h"

const wxArrayString& MyFrame::Files() const
{
    return files->Paths();
}

wxListView* MyFrame::CurrentList() const
{
    return CurrentExampleList();
}

ExampleList* MyFrame::CurrentExampleList() const
{
    return files->CurrentPage();
}

bool MyFrame::CurrentColumnWidths(int& oldWidth, int& newWidth) const
{
    const ExampleList* list = CurrentExampleList();
    // Without a current page both widths are left as the caller set them.
    if (!list)
        return false;
    oldWidth = list->GetColumnWidth(ExampleList::OldColumn);
    newWidth = list->GetColumnWidth(ExampleList::NewColumn);
    return true;
}

// Pages for the files from `first` on while there is room for them.
void MyFrame::CreatePages(int first)
{
    Freeze();
    // Files that find no room stay in the selection without a page; ShowFile gives them one on
    // demand.
    for (size_t i = static_cast<size_t>(first); i < files->Count() && files->HasRoomForPage(); ++i)
        OpenPage(i);
    files->LabelPages();
    Refresh();
    if (mainPanel)
        mainPanel->Refresh();
    fileNotebook->Refresh();
    Thaw();
}

ExampleList& MyFrame::OpenPage(std::size_t position)
{
    ExampleList* list = nullptr;
    {
        // Adding a page can change the notebook's selection, which must not load an example here.
        // The inner block ends the guard as soon as the page exists.
        PageEventsOff off(pageEventsEnabled);
        list = &files->AddPage(position);
    }
    // The width of the page on display serves as a measure for the new list; 0 stands for no page
    // yet.
    const wxWindow* current = fileNotebook->GetCurrentPage();
    list->SetUpColumns(config->FirstColumnWidth, config->SecondColumnWidth,
                       current ? current->GetClientSize().GetWidth() : 0);
    return *list;
}

// A file without a page gets one, in place of the page seen longest ago when
// the notebook is full.
void MyFrame::ShowFile(std::size_t position)
{
    if (position >= files->Count())
        return;
    if (files->PageOf(position) == FileSelection::kNoPage) {
        PageEventsOff off(pageEventsEnabled);
        // Room has to be made before OpenPage, since a full notebook can't take another page.
        if (!files->HasRoomForPage())
            files->ClosePageSeenLongestAgo();
        OpenPage(position);
        files->LabelPages();
    }
    if (files->Current() == static_cast<int>(position))
        return;
    {
        PageEventsOff off(pageEventsEnabled);
        // ChangeSelection sends no page events, unlike SetSelection, so ReloadExample below is
        // what loads the example.
        fileNotebook->ChangeSelection(files->PageOf(position));
    }
    ReloadExample();
}

// The file taking the removed one's place becomes current, or the new last
// file; its example is loaded unless the caller handles page changes itself.
void MyFrame::RemoveFileAt(int position)
{
    if (position < 0 || static_cast<size_t>(position) >= files->Count())
        return;
    // Both values are taken before the removal: afterwards Current() speaks of another file, and
    // inside the block the guard has turned pageEventsEnabled off.
    const bool wasCurrent = files->Current() == position;
    const bool loadNext = pageEventsEnabled && command;
    {
        PageEventsOff off(pageEventsEnabled);
        files->RemoveAt(static_cast<size_t>(position));
        if (wasCurrent && !files->IsEmpty()) {
            // Removing position 1 of 5 keeps 1, now the file that followed. Removing position 4,
            // the last, gives min(4, 3) = 3.
            const std::size_t next = std::min<size_t>(static_cast<size_t>(position), files->Count() - 1);
            if (files->PageOf(next) == FileSelection::kNoPage) {
                OpenPage(next);
                files->LabelPages();
            }
            fileNotebook->ChangeSelection(files->PageOf(next));
        }
    }
    SelectionChanged();
    if (wasCurrent && !files->IsEmpty() && loadNext)
        ReloadExample();
}

// Folders among the chosen paths stand for the files their walks take;
// when they give none, the start screen asks for files. False when nothing
// was chosen in the end.
bool MyFrame::TakeChosenFolders(const wxArrayString& chosenPaths, const FolderWalkChoice* startWalk)
{
    std::vector<std::string> paths;
    for (const wxString& path : chosenPaths)
        paths.push_back(PathBytes(path));
    if (!NamesAFolder(paths))
        return true;
    wxArrayString found;
    const WalkRules rules = startWalk ? WalkRulesOf(*startWalk) : WalkRules();
    // A cancelled walk and one that finds nothing are treated alike: both lead to the start
    // screen.
    if (ExpandChosen(chosenPaths, rules, false, found) && !found.IsEmpty()) {
        files->Replace(found);
        return true;
    }
    if (!AskForFiles(found))
        return false;
    files->Replace(found);
    return true;
}

// Reads the paths in a list file and expands folders among them. True means `paths` holds at least
// one file. When there are none, `askWhenNone` decides between the start screen and a plain false.
bool MyFrame::ReadFileList(const wxString& listPath, wxArrayString& paths, bool askWhenNone)
{
    FrameProblemReporter reporter(*this);
    const FileList list = ReadListFile(PathBytes(listPath), reporter, RealFileSystem(), true);
    // This changes the directory of the whole process, so relative paths used from here on start
    // at the list's folder.
    wxSetWorkingDirectory(PathFromBytes(list.folder));
    // Only a message: the empty list goes on to the checks below, where `askWhenNone` applies to
    // it as well.
    if (list.status == FileListStatus::Empty)
        wxMessageBox("The file is empty.", program::Name, wxOK | wxICON_INFORMATION, this);
    wxArrayString listed;
    for (const std::string& path : list.paths)
        listed.Add(PathFromBytes(path));
    paths.Clear();
    if (!ExpandChosen(listed, WalkRules(), false, paths))
        return false;
    if (!paths.IsEmpty())
        return true;
    return askWhenNone && AskForFiles(paths);
}

wxString MyFrame::NoFilesText()
{
    return "There are no files opened.\nYou have to choose something from the next dialog.";
}

// Shows the start screen and fills `paths` from the files, folder or list file chosen there.
// `told` skips the message for a caller that has given it already. The last folder and the walk
// choice are stored only after OK, so cancelling changes no setting.
bool MyFrame::AskForFiles(wxArrayString& paths, bool told)
{
    if (!told)
        wxMessageBox(NoFilesText(), program::Name, wxOK | wxICON_EXCLAMATION, this);
    StartScreenDialog startScreen(this);
    startScreen.m_folder = config->LastFolder;
    startScreen.m_walk = config->WalkChoice();
    if (startScreen.ShowModal() != wxID_OK)
        return false;
    config->LastFolder = startScreen.m_folder;
    if (startScreen.m_folder_chosen) {
        config->SetWalkChoice(startScreen.m_walk);
        const wxArrayString folder(1, &startScreen.m_folder_path);
        // A folder without files gives false here; the start screen is not shown again.
        return ExpandChosen(folder, WalkRulesOf(startScreen.m_walk), false, paths) && !paths.IsEmpty();
    }
    if (startScreen.m_standard_files) {
        paths = startScreen.m_files;
        return true;
    }
    // ReadFileList calls back into this method when the list gives no files, so the user returns
    // to the start screen until there are files or the choice is cancelled.
    return ReadFileList(startScreen.m_file_list_path, paths, true);
}

namespace {

// The asking half of Open file(s) and Add file(s): false when cancelled.
// The dialog opens in `folder`, which then becomes the folder of the choice.
bool ChooseFilesToProcess(wxWindow* parent, wxString& folder, wxArrayString& paths)
{
    OpenFilesToProcessDialog dialog(parent, folder);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    dialog.GetPaths(paths);
    // The first path decides the folder; without a path the old folder stays.
    if (!paths.IsEmpty())
        folder = FolderOfChosenFile(paths[0]);
    return true;
}

} // namespace

void MyFrame::OnOpenFiles(wxCommandEvent&)
{
    wxArrayString paths;
    if (ChooseFilesToProcess(this, config->LastFolder, paths))
        OpenFiles(paths);
}

void MyFrame::OnOpenFileWithFileList(wxCommandEvent&)
{
    OpenFileWithFileListDialog dialog(this, config->LastFolder);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Remembered before the list is read, so the folder is kept even if the list yields nothing.
    config->LastFolder = FolderOfChosenFile(dialog.GetPath());
    OpenFileWithFileList(dialog.GetPath());
}

void MyFrame::OnAddFiles(wxCommandEvent&)
{
    wxArrayString paths;
    if (ChooseFilesToProcess(this, config->LastFolder, paths))
        AddFiles(paths);
}

void MyFrame::OpenFiles(const wxArrayString& paths)
{
    // Each path is recorded as a recent file here. OpenFolder goes to ReplaceSelection directly,
    // so that a folder is recorded as one entry instead of as all its files.
    for (const wxString& path : paths)
        recentFiles->Add(path);
    ReplaceSelection(paths);
}

// The order matters: the new files go in first, the old pages are deleted next, and CreatePages
// then builds pages from the new set. Freeze calls nest, so the Freeze and Thaw inside CreatePages
// don't repaint the window halfway. The example is loaded once, at the end.
void MyFrame::ReplaceSelection(const wxArrayString& paths)
{
    files->Replace(paths);
    SelectionChanged();
    Freeze();
    {
        PageEventsOff off(pageEventsEnabled);
        files->DeleteAllPages();
    }
    CreatePages(0);
    Thaw();
    ReloadExample();
}

void MyFrame::OpenFileWithFileList(const wxString& listPath)
{
    wxArrayString paths;
    // Nothing has been changed in the selection yet, so a failed or cancelled read keeps the files
    // that are open.
    if (!ReadFileList(listPath, paths, false))
        return;
    OpenFiles(paths);
}

void MyFrame::OnRecentFile(wxCommandEvent& event)
{
    // An id below wxID_FILE1 wraps round to a huge unsigned index, which the bounds check then
    // rejects along with entries past the end.
    const std::size_t index = static_cast<std::size_t>(event.GetId() - wxID_FILE1);
    if (index >= recentFiles->Count())
        return;
    // A copy, because the path is still needed for the message after Remove has dropped the entry.
    const RecentFiles::Entry entry = recentFiles->At(index);
    if (entry.folder) {
        if (!wxFileName::DirExists(entry.path)) {
            recentFiles->Remove(index);
            wxMessageBox(wxString::Format("The folder %s does not exist.", entry.path), program::Name,
                         wxOK | wxICON_EXCLAMATION, this);
            return;
        }
        OpenFolder(entry.path, entry.walk);
        return;
    }
    if (!wxFileName::FileExists(entry.path)) {
        recentFiles->Remove(index);
        ReportFileError(FileError(entry.path, FileErrorKind::SourceMissing));
        wxLog::FlushActive();
        return;
    }
    OpenFiles(wxArrayString(1, &entry.path));
}

void MyFrame::OpenFolder(const wxString& folder, const FolderWalkChoice& choice)
{
    wxArrayString found;
    if (!ExpandChosen(wxArrayString(1, &folder), WalkRulesOf(choice), false, found))
        return;
    if (found.IsEmpty()) {
        // ExpandChosen has just set walkNote. Its first letter is lowered because the note
        // continues the sentence after a colon; an empty note leaves a full stop.
        wxMessageBox(wxString::Format("The folder %s holds no file to open%s", folder,
                                      walkNote.empty() ? wxString(".") : ": " + walkNote.Left(1).Lower() + walkNote.Mid(1)),
                     program::Name, wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Recorded only once files were found, so a cancelled or empty walk leaves no recent entry.
    recentFiles->AddFolder(folder, choice);
    ReplaceSelection(found);
}

void MyFrame::AddFiles(const wxArrayString& paths)
{
    wxArrayString found;
    std::vector<bool> walked;
    // Passing true for `adding` tells the walk which files are held already. `walked` runs
    // parallel to `found` and marks the files that came from a folder.
    if (!ExpandChosen(paths, WalkRules(), true, found, &walked))
        return;
    AddFound(found, walked);
}

void MyFrame::OnAddFolder(wxCommandEvent&)
{
    wxString folder = config->LastFolder;
    FolderWalkChoice choice = config->WalkChoice();
    if (!AskForFolder(this, folder, choice))
        return;
    config->LastFolder = folder;
    config->SetWalkChoice(choice);
    AddFolder(folder, choice);
}

void MyFrame::AddFolder(const wxString& folder, const FolderWalkChoice& choice)
{
    wxArrayString found;
    std::vector<bool> walked;
    if (!ExpandChosen(wxArrayString(1, &folder), WalkRulesOf(choice), true, found, &walked))
        return;
    recentFiles->AddFolder(folder, choice);
    AddFound(found, walked);
    if (files->Current() == wxNOT_FOUND && !files->IsEmpty())
        ReloadExample();
}

// Files named themselves are checked against the selection one by one, each
// repeat with its warning; a walk gave none of the selection's files.
void MyFrame::AddFound(const wxArrayString& found, const std::vector<bool>& walked)
{
    wxArrayString named;
    for (std::size_t index = 0; index < found.size(); ++index) {
        // An index past the end of `walked` counts as a file named itself, so a short vector is no
        // error.
        if (index >= walked.size() || !walked[index])
            named.Add(found[index]);
    }
    const wxArrayString accepted = files->NewFiles(named);
    wxLog::FlushActive();
    // Taken before anything is appended, so that CreatePages starts at the first new file.
    const size_t before = files->Count();
    // `next` moves through `accepted` in step with `found`, which relies on both having the same
    // order. With a, w, b, c found, w walked and b a repeat, `accepted` is a, c: a matches, w is
    // appended unchecked, b differs from c and is skipped, c matches.
    for (std::size_t index = 0, next = 0; index < found.size(); ++index) {
        if (index < walked.size() && walked[index]) {
            files->Append(found[index]);
            continue;
        }
        if (next < accepted.size() && accepted[next] == found[index]) {
            files->Append(found[index]);
            recentFiles->Add(found[index]);
            ++next;
        }
    }
    CreatePages(static_cast<int>(before));
    SelectionChanged();
}

// Turns chosen paths into files. False means the wait for the walk did not complete, and then
// `found`, `walked` and walkNote keep their old values; an empty `found` with true is a valid
// result that callers test for themselves.
bool MyFrame::ExpandChosen(const wxArrayString& chosen, const WalkRules& rules, bool adding, wxArrayString& found,
                           std::vector<bool>* walked)
{
    std::vector<std::string> paths;
    for (const wxString& path : chosen)
        paths.push_back(PathBytes(path));
    if (!NamesAFolder(paths)) {
        // Without a folder there is no walk and no dialog, and a note from an earlier walk must
        // not linger.
        walkNote.clear();
        found = chosen;
        if (walked)
            walked->assign(chosen.size(), false);
        return true;
    }
    std::vector<std::string> held;
    // The files held are handed over only when adding; a replacement may well find the same files
    // again.
    if (adding) {
        for (const wxString& path : files->Paths())
            held.push_back(PathBytes(path));
    }
    FolderExpansion expansion(paths, rules, std::move(held));
    // The path is passed on for a single choice only; several choices give an empty string.
    if (!AwaitExpansion(this, expansion, chosen.size() == 1 ? chosen[0] : wxString()))
        return false;
    FrameProblemReporter reporter(*this);
    // Problems don't make the expansion fail: they are reported together after the walk, and the
    // files that were found are still used.
    for (const auto& problem : expansion.Problems())
        reporter.FileError(FileErrorKind::OpenFailed, problem.first, problem.second);
    wxLog::FlushActive();
    walkNote = wxString::FromUTF8(LeftOutText(expansion.Counts()));
    found.Clear();
    found.reserve(expansion.Files().size());
    for (const std::string& path : expansion.Files())
        found.Add(PathFromBytes(path));
    if (walked)
        *walked = expansion.Walked();
    return true;
}

// With other files left, loading the next page's example has dealt with an
// empty selection already (asking for files, or closing the window).
void MyFrame::OnCloseFile(wxCommandEvent&)
{
    const bool wasLast = files->Count() == 1;
    RemoveFileAt(files->Current());
    if (wasLast && files->IsEmpty() && RefillEmptySelection())
        ReloadExample();
}

// The start screen asks for new files, with their pages made here; false
// when none are chosen, and the window closes.
bool MyFrame::RefillEmptySelection(bool told)
{
    wxArrayString chosen;
    if (!AskForFiles(chosen, told)) {
        // A forced close, which handlers can't veto.
        Close(true);
        return false;
    }
    files->Replace(chosen);
    SelectionChanged();
    // This guard lasts to the end of the method, because SelectPageAfterFirst uses SetSelection,
    // which sends page events. Loading the example is left to the caller.
    PageEventsOff off(pageEventsEnabled);
    CreatePages(0);
    SelectPageAfterFirst(*fileNotebook);
    return true;
}
