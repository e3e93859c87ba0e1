#include <algorithm>
#include <string>

#include <wx/bookctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include "frame/exception_hook.h"
#include "frame/my_frame.h"
#include "language/command.h"
#include "processing/byte_text.h"
#include "processing/example_list.h"
#include "processing/file_names_shown.h"
#include "processing/file_selection.h"
#include "processing/line_detail_view.h"
#include "processing/selection_view.h"
#include "processing/frame_problem_reporter.h"
#include "processing/page_changes.h"
#include "settings/my_file_config.h"

const PreviewLines& MyFrame::ExampleLines() const
{
    static const PreviewLines none;
    for (std::size_t page = 0; page < files->PageCount(); ++page) {
        if (files->Page(page).HoldsExample())
            return files->Page(page).Lines();
    }
    return none;
}

// An unreadable file is not reported here: ReloadExample says in one message
// that it cannot be opened, why, and that it leaves the selection.
bool MyFrame::LoadExampleLines(const wxString& path, PreviewLines& lines, std::string& reason)
{
    if (config->LinesToLoadChoice() == LinesToLoad::All)
        return lines.Map(PathBytes(path), reason);
    const std::size_t count = config->LinesToLoadChoice() == LinesToLoad::First
                                  ? static_cast<std::size_t>(std::max(0, config->LoadLinesCount))
                                  : 0;
    return lines.LoadFirst(PathBytes(path), count, reason);
}

// The page holding the old lines lets go of them first. With nothing to be
// loaded it keeps them instead, and keeps showing them.
bool MyFrame::LoadCurrentExample(std::string& reason)
{
    const bool loadsNothing = config->LinesToLoadChoice() == LinesToLoad::None;
    for (std::size_t page = 0; page < files->PageCount(); ++page) {
        ExampleList& list = files->Page(page);
        if (list.HoldsExample())
            list.LetGoOfExample(loadsNothing);
    }
    ExampleList* current = CurrentExampleList();
    if (!current)
        return true;
    PreviewLines lines;
    if (!LoadExampleLines(files->Path(static_cast<size_t>(files->Current())), lines, reason))
        return false;
    if (!loadsNothing)
        current->TakeExample(std::move(lines));
    return true;
}

// Page changes made here are followed by this loop itself, so every
// unreadable file is reported and removed once and the start screen shown at
// most once.
void MyFrame::ReloadExample()
{
    PageEventsOff off(pageEventsEnabled);
    for (;;) {
        std::string reason;
        if (LoadCurrentExample(reason)) {
            files->NoteCurrentShown();
            views->MarkCurrent(files->Current());
            const int current = files->Current();
            SetTitle(WindowTitle(current == wxNOT_FOUND ? wxString()
                                                        : files->Path(static_cast<size_t>(current))));
            RefreshExample();
            return;
        }
        wxLog::FlushActive();
        const wxString path = files->Path(static_cast<size_t>(files->Current()));
        // The last file gone, the same box says what comes next.
        const bool last = files->Count() == 1;
        wxMessageBox(TextFromPathBytes(FileErrorText(FileErrorKind::OpenFailed, PathBytes(path), reason)) +
                         (last ? "\n\n" + NoFilesText() : wxString("\nThe file will be removed from your selection.")),
                     "Can't open file", wxOK | (last ? wxICON_EXCLAMATION : wxICON_INFORMATION), this);
        RemoveFileAt(files->Current());
        if (files->IsEmpty() && !RefillEmptySelection(true))
            return;
    }
}

// With nothing to be loaded the page says so.
void MyFrame::RefreshExample()
{
    ScanAllChanges(Utf8Bytes(commandLine->GetValue()));
    ExampleList* list = CurrentExampleList();
    if (!list)
        return;
    if (config->LinesToLoadChoice() == LinesToLoad::None) {
        list->ShowNoLines();
        ShowRowDetail();
        return;
    }
    list->ShowChangedOnly(config->ChangedLinesOnly);
    FillOldColumn();
    const std::string text = Utf8Bytes(commandLine->GetValue());
    if (!command->Parse(text)) {
        list->ShowSyntaxError(text, command->Error());
        ShowRowDetail();
        return;
    }
    list->ShowTransformation(text, command->KeepLineIfNoMatch(), command->GetCharacters());
    ShowRowDetail();
}

void MyFrame::ShowRowDetail()
{
    if (!rowDetail)
        return;
    ExampleList* list = CurrentExampleList();
    const long item = list ? list->GetFocusedItem() : -1;
    ExamplePreview::LineDetail detail;
    if (list && !list->Refusal().empty())
        ShowDetailNote(*rowDetail, list->Refusal());
    else if (list && list->LineDetailOf(item, detail))
        ShowLineDetail(*rowDetail, detail);
    else
        ShowNoLineDetail(*rowDetail);
}

void MyFrame::OnRowSelected(wxListEvent& event)
{
    event.Skip();
    if (command)
        ShowRowDetail();
}

void MyFrame::FillOldColumn()
{
    ExampleList* list = CurrentExampleList();
    if (!list)
        return;
    Freeze();
    list->ShowLines();
    Thaw();
}

// Waiting for Enter, the page shows that its rows are not of this command.
// The window is painted once, after the whole of a keystroke: the status
// bar would otherwise paint everything waiting at each of its fields.
void MyFrame::OnCommandLineText(wxCommandEvent&)
{
    if (!command)
        return;
    wxWindowUpdateLocker onePaint(this);
    if (!puttingCommand) {
        history.EndWalk();
        commandUndo.Changed(commandLine->GetValue());
    }
    if (config->RefreshAutomatically) {
        RefreshExample();
        return;
    }
    if (ExampleList* list = CurrentExampleList())
        list->NoteCommandText(Utf8Bytes(commandLine->GetValue()));
}

void MyFrame::OnChangedOnly(wxCommandEvent& event)
{
    config->ChangedLinesOnly = event.IsChecked();
    ExampleList* list = CurrentExampleList();
    if (!list || config->LinesToLoadChoice() == LinesToLoad::None)
        return;
    list->ShowChangedOnly(config->ChangedLinesOnly);
    ShowRowDetail();
}

void MyFrame::OnCommandLineEnter(wxCommandEvent&)
{
    if (!command)
        return;
    RefreshExample();
    RememberCommand();
}

// The notebook is in the middle of switching pages: the example is loaded
// once the switch is over, since an unreadable file's page is deleted then.
void MyFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (!pageEventsEnabled || !command || event.GetSelection() == wxNOT_FOUND)
        return;
    CallAfter([this] {
        if (files->Current() == wxNOT_FOUND)
            return;
        RunUnderExceptionHook([this] { ReloadExample(); });
    });
}
