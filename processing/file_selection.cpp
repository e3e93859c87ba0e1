#include "processing/file_selection.h"

#include <wx/filename.h>
#include <wx/notebook.h>

#include "processing/example_list.h"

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
