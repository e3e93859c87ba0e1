#include "processing/file_selection.h"

#include <wx/filename.h>
#include <wx/notebook.h>

#include <wx/log.h>

#include <string>
#include <vector>

#include "files/file_identity.h"
#include "processing/byte_text.h"
#include "processing/example_list.h"
#include "processing/file_names_shown.h"
#include "processing/tool_tip.h"

FileSelection::~FileSelection()
{
    if (notebook)
        notebook->Unbind(wxEVT_MOTION, &FileSelection::OnMouseMotion, this);
}

void FileSelection::ShowIn(wxNotebook& pages)
{
    notebook = &pages;
    notebook->Bind(wxEVT_MOTION, &FileSelection::OnMouseMotion, this);
}

namespace {

// The paths of `candidates` that name no file named in `held` or by an earlier candidate.
wxArrayString WithoutRepeats(const wxArrayString& held, const wxArrayString& candidates)
{
    std::vector<std::string> names;
    for (const wxArrayString* list : {&held, &candidates}) {
        for (const wxString& path : *list)
            names.push_back(PathBytes(path));
    }
    const std::vector<std::string> earlier = EarlierNamesOf(names);
    wxArrayString accepted;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (earlier[held.size() + index].empty())
            accepted.Add(candidates[index]);
        else
            wxLogWarning("%s", "The file \"" + candidates[index] + "\"\nis already in the selection");
    }
    return accepted;
}

}  // namespace

wxArrayString FileSelection::NewFiles(const wxArrayString& candidates) const
{
    return WithoutRepeats(paths, candidates);
}

void FileSelection::Replace(const wxArrayString& replacement)
{
    paths = WithoutRepeats(wxArrayString(), replacement);
}

ExampleList& FileSelection::AddPage(std::size_t position)
{
    ExampleList* list = new ExampleList(notebook);
    notebook->AddPage(list, wxFileName(paths[position]).GetFullName(), false);
    return *list;
}

void FileSelection::RemoveAt(std::size_t position)
{
    paths.RemoveAt(position);
    notebook->DeletePage(position);
    LabelPages();
}

void FileSelection::LabelPages()
{
    const wxArrayString labels = TabLabels(paths);
    for (std::size_t page = 0; page < PageCount() && page < labels.size(); ++page) {
        if (notebook->GetPageText(page) != labels[page])
            notebook->SetPageText(page, labels[page]);
    }
}

void FileSelection::OnMouseMotion(wxMouseEvent& event)
{
    event.Skip();
    const int page = notebook->HitTest(event.GetPosition());
    const bool onTab = page != wxNOT_FOUND && static_cast<std::size_t>(page) < paths.size();
    ShowToolTip(*notebook, onTab ? paths[static_cast<std::size_t>(page)] : wxString());
}

void FileSelection::DeleteAllPages()
{
    notebook->DeleteAllPages();
}

int FileSelection::Current() const
{
    return notebook ? notebook->GetSelection() : wxNOT_FOUND;
}

// Every page is an ExampleList made by AddPage.
ExampleList* FileSelection::CurrentPage() const
{
    const int current = Current();
    return current == wxNOT_FOUND ? nullptr : &Page(static_cast<std::size_t>(current));
}

std::size_t FileSelection::PageCount() const
{
    return notebook ? notebook->GetPageCount() : 0;
}

ExampleList& FileSelection::Page(std::size_t position) const
{
    return *static_cast<ExampleList*>(notebook->GetPage(position));
}
