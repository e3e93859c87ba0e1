#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "files/file_error.h"
#include "files/run_headline.h"

// What one processing run did: the files rewritten, and every file that met a
// problem with what was reported for it, in the order of the selection.
class RunReport {
public:
    struct Entry {
        wxString path;
        wxString reasons;  // one or more lines
        bool failed;
    };

    void AddRewritten() { ++counts.rewritten; }
    void AddUnchanged() { ++counts.unchanged; }
    void AddFailure(const wxString& path, const wxString& reasons);
    // A file that was rewritten but met a problem on the way (a backup that
    // could not be deleted, for instance).
    void AddNote(const wxString& path, const wxString& reasons);

    // A run stopped before its end left `count` files untouched.
    void SetUntouched(size_t count) { counts.untouched = count; }
    // Files left out before the run, as the user chose.
    void SetLeftOut(size_t count) { counts.leftOut = count; }

    const RunCounts& Counts() const { return counts; }
    const std::vector<Entry>& Entries() const { return entries; }

    // What the run did, as RunHeadline words it.
    wxString Headline() const;
    // Every entry: its path, then its reasons indented, a blank line between.
    wxString Details() const;

private:
    RunCounts counts;
    std::vector<Entry> entries;
};

// Collects what the file code reports about one file, as text.
class ProblemCollector : public ProblemReporter {
public:
    void FileError(FileErrorKind kind, const std::string& fileName, const std::string& reason) override;
    void Warning(const std::string& text) override;

    bool Empty() const { return text.empty(); }
    const wxString& Text() const { return text; }

private:
    void Add(const wxString& line);

    wxString text;
};
