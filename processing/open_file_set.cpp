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
#include "processing/frame_problem_reporter.h"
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
    if (!list)
        return false;
    oldWidth = list->GetColumnWidth(ExampleList::OldColumn);
    newWidth = list->GetColumnWidth(ExampleList::NewColumn);
    return true;
}

void MyFrame::CreatePages(int first)
{
    Freeze();
    for (size_t i = static_cast<size_t>(first); i < files->Count(); ++i) {
        ExampleList* list = nullptr;
        {
            PageEventsOff off(pageEventsEnabled);
            list = &files->AddPage(i);
        }
        const wxWindow* current = fileNotebook->GetCurrentPage();
        list->SetUpColumns(config->FirstColumnWidth, config->SecondColumnWidth,
                           current ? current->GetClientSize().GetWidth() : 0);
    }
    files->LabelPages();
    Refresh();
    if (mainPanel)
        mainPanel->Refresh();
    fileNotebook->Refresh();
    Thaw();
}

// The page taking the removed one's place becomes current, or the new last
// page; its example is loaded unless the caller handles page changes itself.
void MyFrame::RemoveFileAt(int position)
{
    if (position < 0 || static_cast<size_t>(position) >= files->Count())
        return;
    const bool wasCurrent = files->Current() == position;
    const bool loadNext = pageEventsEnabled && command;
    {
        PageEventsOff off(pageEventsEnabled);
        files->RemoveAt(static_cast<size_t>(position));
        if (wasCurrent && !files->IsEmpty())
            fileNotebook->ChangeSelection(std::min<size_t>(position, files->Count() - 1));
    }
    if (wasCurrent && !files->IsEmpty() && loadNext)
        ReloadExample();
}

bool MyFrame::ReadFileList(const wxString& listPath, wxArrayString& paths, bool askWhenNone)
{
    FrameProblemReporter reporter(*this);
    const FileList list = ReadListFile(PathBytes(listPath), reporter);
    wxSetWorkingDirectory(PathFromBytes(list.folder));
    if (list.status == FileListStatus::Empty)
        wxMessageBox("The file is empty.", program::Name, wxOK | wxICON_INFORMATION, this);
    paths.Clear();
    for (const std::string& path : list.paths)
        paths.Add(PathFromBytes(path));
    if (!paths.IsEmpty())
        return true;
    return askWhenNone && AskForFiles(paths);
}

bool MyFrame::AskForFiles(wxArrayString& paths)
{
    wxMessageBox("There are no files opened.\nYou have to choose something from the next dialog.",
                 program::Name, wxOK | wxICON_EXCLAMATION, this);
    StartScreenDialog startScreen(this);
    startScreen.m_folder = config->LastFolder;
    if (startScreen.ShowModal() != wxID_OK)
        return false;
    config->LastFolder = startScreen.m_folder;
    if (startScreen.m_standard_files) {
        paths = startScreen.m_files;
        return true;
    }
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
    files->Replace(paths);
    for (const wxString& path : files->Paths())
        recentFiles->Add(path);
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
    if (!ReadFileList(listPath, paths, false))
        return;
    OpenFiles(paths);
}

void MyFrame::OnRecentFile(wxCommandEvent& event)
{
    const std::size_t index = static_cast<std::size_t>(event.GetId() - wxID_FILE1);
    if (index >= recentFiles->Count())
        return;
    const wxString path = recentFiles->Path(index);
    if (!wxFileName::FileExists(path)) {
        recentFiles->Remove(index);
        ReportFileError(FileError(path, FileErrorKind::SourceMissing));
        wxLog::FlushActive();
        return;
    }
    OpenFiles(wxArrayString(1, &path));
}

void MyFrame::AddFiles(const wxArrayString& paths)
{
    const wxArrayString accepted = files->NewFiles(paths);
    wxLog::FlushActive();
    const size_t before = files->Count();
    for (const wxString& path : accepted) {
        files->Append(path);
        recentFiles->Add(path);
    }
    CreatePages(static_cast<int>(before));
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
bool MyFrame::RefillEmptySelection()
{
    wxArrayString chosen;
    if (!AskForFiles(chosen)) {
        Close(true);
        return false;
    }
    files->Replace(chosen);
    PageEventsOff off(pageEventsEnabled);
    CreatePages(0);
    SelectPageAfterFirst(*fileNotebook);
    return true;
}
