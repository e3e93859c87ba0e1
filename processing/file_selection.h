#pragma once

#include <cstddef>
#include <vector>

#include <wx/arrstr.h>

class ExampleList;
class wxMouseEvent;
class wxNotebook;

// The open files in page order: page i of the notebook is the example list
// of path i. The pages belong to the notebook, which destroys them with
// itself; this class keeps the paths and the notebook's pages in step.
class FileSelection {
public:
    // What the last processing did with a file, shown on its tab.
    enum class RunMark { None, Rewritten, Unchanged, Failed, Untouched };

    explicit FileSelection(const wxArrayString& paths) { Replace(paths); }
    ~FileSelection();
    FileSelection(const FileSelection&) = delete;
    FileSelection& operator=(const FileSelection&) = delete;

    // The notebook the pages go to, once the main panel exists. Its tabs
    // show each file's whole path as their tooltip.
    void ShowIn(wxNotebook& pages);
    bool HasNotebook() const { return notebook != nullptr; }

    const wxArrayString& Paths() const { return paths; }
    const wxString& Path(std::size_t position) const { return paths[position]; }
    std::size_t Count() const { return paths.size(); }
    bool IsEmpty() const { return paths.IsEmpty(); }
    // The selection never holds one file twice, whatever its names (path,
    // "./path", link, hard link; compared by device and inode, a name of no
    // file by its exact bytes). Of `candidates` these are the ones naming a
    // file that the selection does not hold and no earlier candidate names;
    // each other one gets the warning "The file "<path>"\nis already in the
    // selection".
    wxArrayString NewFiles(const wxArrayString& candidates) const;

    // The paths change, the repeats left out as NewFiles says; the pages
    // follow through AddPage and the removals.
    void Replace(const wxArrayString& replacement);
    // `path` must be one of NewFiles.
    void Append(const wxString& path) { paths.Add(path); }

    // Appends the page of path `position` (named after the file), not selected.
    ExampleList& AddPage(std::size_t position);
    // Removes path and page; the notebook picks no new current page.
    void RemoveAt(std::size_t position);
    void DeleteAllPages();
    // Every tab named after its file, so that files of the same name differ
    // (see TabLabels); after pages were added.
    void LabelPages();
    // The outcome of the last run for each path, in page order; the tabs show
    // it until the selection is replaced or the run is undone.
    void MarkRun(const std::vector<RunMark>& marks);
    void ClearRunMarks() { MarkRun({}); }
    RunMark MarkOf(std::size_t position) const
    {
        return position < runMarks.size() ? runMarks[position] : RunMark::None;
    }

    // The position of the current page, or wxNOT_FOUND.
    int Current() const;
    ExampleList* CurrentPage() const;
    std::size_t PageCount() const;
    ExampleList& Page(std::size_t position) const;

private:
    void OnMouseMotion(wxMouseEvent& event);

    wxArrayString paths;
    std::vector<RunMark> runMarks;  // empty, or one per path
    wxNotebook* notebook = nullptr;
};
