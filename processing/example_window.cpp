#include <algorithm>
#include <new>

#include <wx/bookctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "frame/my_frame.h"
#include "language/command.h"
#include "processing/byte_text.h"
#include "processing/example_list.h"
#include "processing/page_changes.h"
#include "settings/my_file_config.h"

namespace {

ExampleList* ExampleListOf(wxWindow* page)
{
    return dynamic_cast<ExampleList*>(page);
}

} // namespace

bool MyFrame::LoadExampleLines(const wxString& path, TextLines& lines)
{
    if (!lines.Load(PathBytes(path))) {
        ReportFileError(FileError(path, FileError::OpenFailed));
        return false;
    }
    if (config->WhatToLoad == 1)
        lines.Clear();
    else if (config->WhatToLoad != 0)
        lines.Truncate(static_cast<size_t>(std::max(0, config->LoadLinesCount)));
    return true;
}

// The list that shows the old lines lets go of them first. With nothing to be
// loaded (WhatToLoad 1) it takes them over instead, and keeps showing them.
bool MyFrame::LoadCurrentExample()
{
    for (size_t page = 0; page < fileNotebook->GetPageCount(); ++page) {
        ExampleList* list = ExampleListOf(fileNotebook->GetPage(page));
        if (!list || !list->ShowsLines(exampleLines))
            continue;
        if (config->WhatToLoad == 1)
            list->KeepLines(std::move(exampleLines));
        else
            list->ShowNothing();
    }
    exampleLines.Clear();
    const int current = fileNotebook->GetSelection();
    if (current == wxNOT_FOUND)
        return true;
    return LoadExampleLines(files[static_cast<size_t>(current)], exampleLines);
}

// Page changes made here are followed by this loop itself, so every
// unreadable file is reported and removed once and the start screen shown at
// most once.
void MyFrame::ReloadExample()
{
    PageEventsOff off(pageEventsEnabled);
    for (;;) {
        if (LoadCurrentExample()) {
            RefreshExample();
            return;
        }
        wxLog::FlushActive();
        wxMessageBox("The file will be removed from your selection", "Can't open file",
                     wxOK | wxICON_INFORMATION, this);
        RemoveFileAt(fileNotebook->GetSelection());
        if (!files.IsEmpty())
            continue;
        wxArrayString chosen;
        if (!AskForFiles(chosen)) {
            Close(true);
            return;
        }
        files = chosen;
        CreatePages(0);
        SelectPageAfterFirst(*fileNotebook);
    }
}

void MyFrame::RefreshExample()
{
    try {
        if (config->WhatToLoad == 1)
            return;
        ExampleList* list = ExampleListOf(CurrentList());
        if (!list)
            return;
        FillOldColumn();
        const wxTextCtrl* commandLine = CommandLine();
        const std::string text = commandLine ? Utf8Bytes(commandLine->GetValue()) : std::string();
        if (!command->Parse(text)) {
            list->ShowSyntaxError();
            return;
        }
        list->ShowTransformation(text, command->KeepLineIfNoMatch());
    } catch (const std::bad_alloc&) {
        ReportMemoryError();
    }
}

void MyFrame::FillOldColumn()
{
    ExampleList* list = ExampleListOf(CurrentList());
    if (!list)
        return;
    Freeze();
    list->ShowLines(exampleLines);
    Thaw();
}

void MyFrame::OnCommandLineText(wxCommandEvent&)
{
    if (command && config->RefreshAutomatically)
        RefreshExample();
}

void MyFrame::OnCommandLineEnter(wxCommandEvent&)
{
    if (command)
        RefreshExample();
}

// The notebook is in the middle of switching pages: the example is loaded
// once the switch is over, since an unreadable file's page is deleted then.
void MyFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (!pageEventsEnabled || !command || event.GetSelection() == wxNOT_FOUND)
        return;
    CallAfter([this] {
        if (fileNotebook->GetSelection() == wxNOT_FOUND)
            return;
        try {
            ReloadExample();
        } catch (const std::bad_alloc&) {
            ReportMemoryError();
        }
    });
}
