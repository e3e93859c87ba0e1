#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/arrstr.h>

class ExampleList;
class wxMouseEvent;
class wxNotebook;

// The selected files, and the notebook pages of those among them that have
// one. A selection may hold a hundred thousand files, a notebook only a few
// pages: the first files get pages as they join, up to kPageLimit, and a
// file looked at later gets one in place of the page seen longest ago.
// Pages keep the selection's order. The pages belong to the notebook, which
// destroys them with itself; this class keeps them in step with the paths.
class FileSelection {
public:
    static constexpr std::size_t kPageLimit = 12;
    static constexpr std::size_t kNoPage = static_cast<std::size_t>(-1);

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

    // Adds the page of file `position` at its place among the pages (named
    // after the file), not selected.
    ExampleList& AddPage(std::size_t position);
    bool HasRoomForPage() const { return PageCount() < kPageLimit; }
    // Closes the page, other than the current one, that was current longest
    // ago; its file stays in the selection.
    void ClosePageSeenLongestAgo();
    // The current page is being looked at now.
    void NoteCurrentShown();
    std::size_t PageOf(std::size_t position) const;
    std::size_t FileOfPage(std::size_t page) const { return pageFiles[page]; }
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

    // The position in the selection of the current page's file, or wxNOT_FOUND.
    int Current() const;
    ExampleList* CurrentPage() const;
    std::size_t PageCount() const;
    ExampleList& Page(std::size_t position) const;

private:
    void OnMouseMotion(wxMouseEvent& event);

    wxArrayString paths;
    std::vector<RunMark> runMarks;  // empty, or one per path
    wxNotebook* notebook = nullptr;
    std::vector<std::size_t> pageFiles;  // the file of each page, rising
    std::vector<std::uint64_t> pageShown;  // when each page was last current
    std::uint64_t shownClock = 0;
};
