#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/timer.h>

#include "files/change_scan.h"
#include "processing/all_changes.h"
#include "processing/background_release.h"
#include "processing/selection_list.h"

class AllChangesList;
class FileSelection;
class wxStaticText;

// The views of the whole selection beside the page of the file looked at:
// the selection list and All changes. Both are fed by one scan of every
// selected file for the lines the command changes, made anew whenever the
// command, its settings or the files change; the old scan is cancelled and
// let go of in the background, so typing never waits for it. Rows stream in
// at each tick of a timer.
class SelectionView : public wxEvtHandler, public SelectionFacts {
public:
    explicit SelectionView(const FileSelection& files);
    ~SelectionView() override;
    SelectionView(const SelectionView&) = delete;
    SelectionView& operator=(const SelectionView&) = delete;

    // The controls, once the main panel exists.
    void Attach(SelectionList* list, wxStaticText* summary, AllChangesList* changesList, wxStaticText* total);

    // What a scan looks for.
    struct Scan {
        std::string text;  // parses
        bool keepLineIfNoMatch = true;
        Characters characters = Characters::Utf8WhereValid;
        std::function<std::unique_ptr<CommandChoice>(Command& parsed)> choiceFor;
        bool operator==(const Scan& other) const
        {
            return text == other.text && keepLineIfNoMatch == other.keepLineIfNoMatch &&
                   characters == other.characters;
        }
    };
    // Scans for `scan`, unless the same scan of the same files runs or ran.
    void ScanFor(const Scan& scan);
    // Nothing is scanned: the command does not parse, and `why` says so.
    void StopScanning(const wxString& why);
    // The files joined or left the selection: every view follows.
    void FilesChanged(const wxString& note);
    // Files were written (a run, an undo): they are scanned again.
    void FilesWritten();
    // The selection list shows the paths holding `text` only.
    void SetFilter(const wxString& text);
    // The current file, marked in the list.
    void MarkCurrent(int file);

    bool Scanning() const { return scan != nullptr && !scan->Over(); }
    const AllChanges& Changes() const { return changes; }
    // The line above All changes: how far the scan is, and its totals.
    wxString TotalText() const;

    // SelectionFacts
    std::size_t FileCount() const override;
    const wxString& FilePath(std::size_t file) const override;
    std::int64_t ChangedLines(std::size_t file) const override;
    wxString State(std::size_t file) const override;

    // One tick: takes in what the scan found, lets go of old scans.
    void Tick();

private:
    void Restart();
    void Retire();
    // Nothing known of the files: the old results are let go of in the background.
    void ForgetChanges();
    void ShowTotals();
    void ShowSummary();
    void OnTimer(wxTimerEvent& event);

    const FileSelection& files;
    SelectionList* list = nullptr;
    wxStaticText* summary = nullptr;
    AllChangesList* changesList = nullptr;
    wxStaticText* total = nullptr;
    wxString note;
    wxString stopped;  // why nothing is scanned, or empty
    Scan wanted;
    bool scanWanted = false;
    ChangeScan::Paths paths;  // the files' names as bytes, made when they change
    // Before the scans, so that it outlives them and what it holds.
    BackgroundRelease release;
    std::unique_ptr<ChangeScan> scan;
    std::vector<std::unique_ptr<ChangeScan>> retired;
    AllChanges changes;
    wxTimer timer;
    unsigned ticks = 0;
};
