// The views of the whole selection beside the file pages: the list of every
// file with its filter, and All changes.

#include <memory>

#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "frame/my_frame.h"
#include "language/command.h"
#include "processing/all_changes_list.h"
#include "processing/byte_text.h"
#include "processing/example_list.h"
#include "processing/file_commands.h"
#include "processing/file_selection.h"
#include "processing/selection_list.h"
#include "processing/selection_view.h"

namespace {

// The splitter is first laid out before the window has its size, and the
// first show passes through sizes too small for both panes, each of which
// pushes the sash to the side pane's least width: too narrow for both of
// its tabs. Until the user takes the sash (a press on the splitter itself is
// one on its sash), each size wide enough for both panes gives the side
// pane its first width again.
void KeepFirstSashPlace(wxSplitterWindow& splitter, int pagesLeast)
{
    const int wanted = splitter.FromDIP(280);
    auto taken = std::make_shared<bool>(false);
    splitter.Bind(wxEVT_LEFT_DOWN, [taken](wxMouseEvent& event) {
        *taken = true;
        event.Skip();
    });
    splitter.Bind(wxEVT_SIZE, [&splitter, wanted, pagesLeast, taken](wxSizeEvent& event) {
        event.Skip();
        if (!*taken && event.GetSize().GetWidth() >= wanted + pagesLeast && splitter.GetSashPosition() != wanted)
            splitter.SetSashPosition(wanted);
    });
}

const char* const kSyntaxErrorNote = "The command has a syntax error: no line is listed until it is mended.";

}  // namespace

bool MyFrame::LoadSelectionViews()
{
    sideNotebook = wxDynamicCast(FindWindow(XRCID("side_nb")), wxNotebook);
    wxWindow* filesPage = FindWindow(XRCID("files_page"));
    wxWindow* changesPage = FindWindow(XRCID("changes_page"));
    wxSearchCtrl* filter = wxDynamicCast(FindWindow(XRCID("selection_filter")), wxSearchCtrl);
    wxStaticText* summary = wxDynamicCast(FindWindow(XRCID("selection_summary")), wxStaticText);
    wxStaticText* total = wxDynamicCast(FindWindow(XRCID("changes_total")), wxStaticText);
    if (!sideNotebook || !filesPage || !changesPage || !filter || !summary || !total)
        return RefuseIncompletePanel("side_nb");
    // The sizes the panes would ask for would make the window too wide to
    // fit a small screen; the user widens them by the sash instead. Both
    // panes at their least, with the sash between, still fit.
    if (wxSplitterWindow* splitter = wxDynamicCast(FindWindow(XRCID("side_splitter")), wxSplitterWindow)) {
        const wxSize pages = fileNotebook->GetMinSize();
        splitter->SetMinSize(wxSize(splitter->GetMinimumPaneSize() + splitter->GetSashSize() + pages.x, pages.y));
        KeepFirstSashPlace(*splitter, pages.x);
    }
    selectionList = new SelectionList(filesPage, *views);
    if (!wxXmlResource::Get()->AttachUnknownControl("selection_list", selectionList, mainPanel))
        return RefuseIncompletePanel("selection_list");
    allChanges = new AllChangesList(changesPage, views->Changes(),
                                    [this](std::size_t file) { return files->Path(file); });
    if (!wxXmlResource::Get()->AttachUnknownControl("all_changes", allChanges, mainPanel))
        return RefuseIncompletePanel("all_changes");
    selectionList->OnChoose([this](std::size_t file) { ShowFile(file); });
    allChanges->OnChoose([this](std::size_t file, std::uint64_t line) { ShowFileAtLine(file, line); });
    filter->Bind(wxEVT_TEXT, [this, filter](wxCommandEvent&) { views->SetFilter(filter->GetValue()); });
    filter->ShowCancelButton(true);
    filter->Bind(wxEVT_SEARCHCTRL_CANCEL_BTN, [filter](wxCommandEvent&) { filter->Clear(); });
    views->Attach(selectionList, summary, allChanges, total);
    return true;
}

// What the last walk left out is said below the list of files.
void MyFrame::SelectionChanged()
{
    if (views)
        views->FilesChanged(walkNote);
}

void MyFrame::FilesWritten()
{
    if (views)
        views->FilesWritten();
}

// The scan follows the command as the example does, typed or applied.
void MyFrame::ScanAllChanges(const std::string& text)
{
    if (!views || !command)
        return;
    if (!command->Parse(text)) {
        views->StopScanning(kSyntaxErrorNote);
        return;
    }
    SelectionView::Scan scan;
    scan.text = text;
    scan.keepLineIfNoMatch = command->KeepLineIfNoMatch();
    scan.characters = command->GetCharacters();
    const wxString typed = wxString::FromUTF8(text.data(), text.size());
    scan.choiceFor = [typed](Command& parsed) { return std::unique_ptr<CommandChoice>(new FileCommands(parsed, typed)); };
    views->ScanFor(scan);
}

void MyFrame::ShowFileAtLine(std::size_t file, std::uint64_t line)
{
    ShowFile(file);
    if (files->Current() != static_cast<int>(file))
        return;
    if (ExampleList* list = CurrentExampleList()) {
        list->GoToLineWhenFound(line);
        ShowRowDetail();
    }
}
