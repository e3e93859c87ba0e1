/*
 * Keeps a list of paths and a much shorter row of notebook pages in step. pageFiles translates a
 * page index into a path position, and pageShown holds a clock value for each page; both run
 * parallel to the notebook's pages, so whatever adds or deletes a page changes all three.
 * Positions in the selection and page indexes are different numbers, and PageOf and Current
 * convert between them. Run marks are stored by path, so they outlive a closed page and show again
 * when LabelPages runs after a new one is added.
 */
#include "processing/file_selection.h"

#include <wx/filename.h>
#include <wx/notebook.h>

#include <wx/log.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/file_identity.h"
#include "processing/byte_text.h"
#include "processing/example_list.h"
#include "processing/file_names_shown.h"
#include "processing/tool_tip.h"

// The notebook given to ShowIn must still exist at this point, since nothing in this class resets
// the pointer.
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
    // The held names go first, so a candidate that matches one of them counts as the later name.
    // The result runs parallel to `names`: with two held files, the first candidate is entry 2,
    // and an empty entry means that no earlier name stands for the same file.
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

// Leaves the notebook alone, which lets the constructor call it before there is one. The old marks
// go because they are matched to paths by position alone.
void FileSelection::Replace(const wxArrayString& replacement)
{
    paths = WithoutRepeats(wxArrayString(), replacement);
    runMarks.clear();
}

// Needs a notebook and a position that has no page yet. The search finds the place that keeps
// pageFiles rising: with pages for files 0 and 7, file 4 becomes page 1.
ExampleList& FileSelection::AddPage(std::size_t position)
{
    const auto place = std::lower_bound(pageFiles.begin(), pageFiles.end(), position);
    const std::size_t page = static_cast<std::size_t>(place - pageFiles.begin());
    pageFiles.insert(place, position);
    // A new page counts as just seen; with a lower value it could be the next one closed before
    // anybody looked at it.
    pageShown.insert(pageShown.begin() + static_cast<std::ptrdiff_t>(page), ++shownClock);
    ExampleList* list = new ExampleList(notebook);
    notebook->InsertPage(page, list, wxFileName(paths[position]).GetFullName(), false);
    return *list;
}

std::size_t FileSelection::PageOf(std::size_t position) const
{
    const auto place = std::lower_bound(pageFiles.begin(), pageFiles.end(), position);
    // lower_bound stops at the first file not below `position`, which may be another one: for
    // pageFiles {0, 4} and position 2 it finds 4, so equality has to be tested too.
    return place != pageFiles.end() && *place == position ? static_cast<std::size_t>(place - pageFiles.begin())
                                                          : kNoPage;
}

void FileSelection::NoteCurrentShown()
{
    const int page = notebook ? notebook->GetSelection() : wxNOT_FOUND;
    if (page != wxNOT_FOUND && static_cast<std::size_t>(page) < pageShown.size())
        pageShown[static_cast<std::size_t>(page)] = ++shownClock;
}

void FileSelection::ClosePageSeenLongestAgo()
{
    const int current = notebook->GetSelection();
    std::size_t oldest = kNoPage;
    for (std::size_t page = 0; page < pageShown.size(); ++page) {
        // With pageShown {7, 3, 9} and page 1 current, the 3 is skipped and page 0 is chosen for
        // its 7. If the current page is the only one, nothing is closed.
        if (static_cast<int>(page) != current && (oldest == kNoPage || pageShown[page] < pageShown[oldest]))
            oldest = page;
    }
    if (oldest == kNoPage)
        return;
    pageFiles.erase(pageFiles.begin() + static_cast<std::ptrdiff_t>(oldest));
    pageShown.erase(pageShown.begin() + static_cast<std::ptrdiff_t>(oldest));
    notebook->DeletePage(oldest);
}

// Drops the path, its mark and its page if it has one, then renumbers. The page has to be looked
// up before the renumbering, while pageFiles still holds the old positions.
void FileSelection::RemoveAt(std::size_t position)
{
    paths.RemoveAt(position);
    if (position < runMarks.size())
        runMarks.erase(runMarks.begin() + static_cast<std::ptrdiff_t>(position));
    const std::size_t page = PageOf(position);
    if (page != kNoPage) {
        pageFiles.erase(pageFiles.begin() + static_cast<std::ptrdiff_t>(page));
        pageShown.erase(pageShown.begin() + static_cast<std::ptrdiff_t>(page));
        notebook->DeletePage(page);
    }
    // Files behind the removed one moved up by one: removing file 1 from pageFiles {0, 1, 5}
    // leaves {0, 5} and then {0, 4}. This is needed even when the removed file had no page.
    for (std::size_t& file : pageFiles) {
        if (file > position)
            --file;
    }
    LabelPages();
}

namespace {

// Marks that read alike in every font: a check, an equals sign, a cross and
// an empty circle.
wxString MarkText(FileSelection::RunMark mark)
{
    switch (mark) {
    case FileSelection::RunMark::Rewritten:
        return L"\u2713 ";
    case FileSelection::RunMark::Unchanged:
        return "= ";
    case FileSelection::RunMark::Failed:
        return L"\u2717 ";
    case FileSelection::RunMark::Untouched:
        return L"\u25cb ";
    case FileSelection::RunMark::None:
        break;
    }
    return wxString();
}

wxString MarkWords(FileSelection::RunMark mark)
{
    switch (mark) {
    case FileSelection::RunMark::Rewritten:
        return "rewritten by the last processing";
    case FileSelection::RunMark::Unchanged:
        return "left unchanged by the last processing (no line changed)";
    case FileSelection::RunMark::Failed:
        return "failed in the last processing";
    case FileSelection::RunMark::Untouched:
        return "untouched: the last processing was stopped first";
    case FileSelection::RunMark::None:
        break;
    }
    return wxString();
}

}  // namespace

void FileSelection::MarkRun(const std::vector<RunMark>& marks)
{
    runMarks = marks;
    // A list shorter than the selection is filled up with None, and an empty list clears every
    // mark, which keeps runMarks either empty or one per path.
    runMarks.resize(marks.empty() ? 0 : paths.size(), RunMark::None);
    LabelPages();
}

// Only files with pages are compared, so a file of the same name without a page does not lengthen
// a tab's label. Without a notebook PageCount is 0 and the loop does nothing.
void FileSelection::LabelPages()
{
    wxArrayString pagePaths;
    for (const std::size_t file : pageFiles)
        pagePaths.Add(paths[file]);
    const wxArrayString labels = TabLabels(pagePaths);
    for (std::size_t page = 0; page < PageCount() && page < labels.size(); ++page) {
        const wxString label = MarkText(MarkOf(pageFiles[page])) + labels[page];
        if (notebook->GetPageText(page) != label)
            notebook->SetPageText(page, label);
    }
}

void FileSelection::OnMouseMotion(wxMouseEvent& event)
{
    // Lets the notebook go on with its own handling of the mouse movement.
    event.Skip();
    const int page = notebook->HitTest(event.GetPosition());
    const bool onTab = page != wxNOT_FOUND && static_cast<std::size_t>(page) < pageFiles.size();
    wxString tip;
    if (onTab) {
        const std::size_t position = pageFiles[static_cast<std::size_t>(page)];
        const wxString words = MarkWords(MarkOf(position));
        // The words start in lower case, so the first letter is raised here: the tip reads as the
        // path, then "Failed in the last processing." on a second line. Off the tabs it stays
        // empty.
        tip = paths[position] + (words.empty() ? wxString() : "\n" + words.Left(1).Upper() + words.Mid(1) + ".");
    }
    ShowToolTip(*notebook, tip);
}

void FileSelection::DeleteAllPages()
{
    pageFiles.clear();
    pageShown.clear();
    notebook->DeleteAllPages();
}

int FileSelection::Current() const
{
    const int page = notebook ? notebook->GetSelection() : wxNOT_FOUND;
    // The size test covers moments when the notebook still has pages that pageFiles no longer
    // lists, as during DeleteAllPages.
    return page == wxNOT_FOUND || static_cast<std::size_t>(page) >= pageFiles.size()
               ? wxNOT_FOUND
               : static_cast<int>(pageFiles[static_cast<std::size_t>(page)]);
}

// Every page is an ExampleList made by AddPage.
ExampleList* FileSelection::CurrentPage() const
{
    const int page = notebook ? notebook->GetSelection() : wxNOT_FOUND;
    return page == wxNOT_FOUND ? nullptr : &Page(static_cast<std::size_t>(page));
}

std::size_t FileSelection::PageCount() const
{
    return notebook ? notebook->GetPageCount() : 0;
}

ExampleList& FileSelection::Page(std::size_t position) const
{
    return *static_cast<ExampleList*>(notebook->GetPage(position));
}
