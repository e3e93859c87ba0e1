#pragma once

#include <cstdint>
#include <string>

#include <wx/listctrl.h>
#include <wx/timer.h>

#include "files/line_end_survey.h"
#include "processing/example_preview.h"
#include "processing/preview_wording.h"

// One notebook page: a virtual list showing its ExamplePreview, the lines of
// a file in the old-content column beside what the command makes of them,
// each row with its line number and a mark when the command changes it.
// "Syntax error at character N: reason", N counted from 1.
wxString SyntaxErrorText(const SyntaxError& error);
// The box that refuses to process: "Syntax error. Unable to continue." and,
// after a blank line, "At character N: reason."
wxString SyntaxErrorBoxText(const SyntaxError& error);

class ExampleList : public wxListView {
public:
    enum Column { LineColumn = 0, OldColumn = 1, NewColumn = 2 };

    // The list places its rows at pixel offsets held in an int: at about 21
    // pixels a row, from some 100 million rows on it has no scroll bar left.
    // It holds at most this many rows, and longer files are shown a window of
    // lines at a time (see RowWindow).
    static constexpr std::uint64_t kRowLimit = 40000000;

    explicit ExampleList(wxWindow* parent);

    // The image list and the columns. Stored widths of the two content
    // columns (both other than -1) are taken as they are; otherwise each gets
    // half of what the line numbers leave of `currentPageWidth`.
    void SetUpColumns(int firstWidth, int secondWidth, int currentPageWidth);

    // Widths taken from the page keep being half of it when the page is
    // resized, until the user moves a column divider.
    bool ColumnsFollowWidth() const { return columnsFollowWidth; }
    // The width the columns share.
    int RowsWidth() const;

    // The page takes over the frame's example lines; nothing is shown yet.
    // Lines still being found are taken in as they come.
    void TakeExample(PreviewLines&& lines);
    bool HoldsExample() const { return preview.HoldsExample(); }
    const PreviewLines& Lines() const { return preview.Lines(); }
    // Which lines the rows show.
    const RowWindow& ShownLines() const { return preview.Window(); }
    // Makes `line` a row, scrolled into view and focused.
    void GoToLine(std::uint64_t line);
    // The same, or once the line is found when the file is still being
    // looked through.
    void GoToLineWhenFound(std::uint64_t line);
    // Another page's example is loaded: this one shows no row, or with
    // `keepShowing` goes on showing what it shows.
    void LetGoOfExample(bool keepShowing);

    // The page's lines in the old-content column with nothing beside them.
    void ShowLines();
    // The new-content column, as ExamplePreview words them, for the command
    // `text`.
    void ShowTransformation(const std::string& text, bool keepLineIfNoMatch, Characters characters);
    void ShowSyntaxError(const std::string& text, const SyntaxError& error);
    // Only the rows whose line the command changes, as they are counted;
    // the focused line, or the next changed one, keeps the focus.
    void ShowChangedOnly(bool on);
    bool ShowsChangedOnly() const { return preview.FiltersRows(); }
    // No line is loaded by choice: one row says so.
    void ShowNoLines();
    bool ShowsNoLines() const { return showsNoLines; }
    // The command line holds `text`: when it is not what the rows show, the
    // new-content column says that it waits for Enter.
    void NoteCommandText(const std::string& text);
    bool CommandPending() const { return commandPending; }

    // The line of row `item` whole, for the detail below the list.
    bool LineDetailOf(long item, ExamplePreview::LineDetail& detail) const;
    wxString Refusal() const { return preview.Refusal(); }

    // The tooltip of a cell: the length of a line cut short and the names of
    // the control characters shown as marks; empty for other cells.
    wxString CellToolTip(long item, long column) const;
    // How a row is painted: tinted when the command changes its line.
    wxItemAttr* RowAttr(long item) const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    void ShowRowCount(long count);
    void FitLineColumn();
    void FitColumns();
    void SetNewColumnHeading();
    PreviewState StatusState() const;
    wxString StatusText(const PreviewState& state) const;
    void ShowStatus();
    void FollowChangedRows();
    // The file's line ends and encoding, "CR LF, UTF-8", for the status bar.
    wxString FileFactsText();
    bool RowChanges(std::size_t row) const;
    void ReportMemoryErrorLater() const;
    static bool IsRowsWindow(const wxObject* object);
    void OnRowsSize(wxSizeEvent& event);
    void OnColumnDragged(wxListEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnGrowTimer(wxTimerEvent& event);
    void OnRowsKeyDown(wxKeyEvent& event);
    // Near either end of the rows, the rows move on along the file.
    void FollowScrolling();
    void MoveRowsKeepingTopLine(std::uint64_t topLine);
    long ColumnAt(int x) const;
    void OnMouseMotion(wxMouseEvent& event);

    ExamplePreview preview{kRowLimit};
    wxTimer growTimer;
    bool columnsFollowWidth = false;
    bool showsNoLines = false;
    bool commandPending = false;
    std::string shownCommand;
    // A line to go to once it is found (GoToLineWhenFound), or kNoLine.
    static constexpr std::uint64_t kNoLine = ~std::uint64_t(0);
    std::uint64_t pendingLine = kNoLine;
    // The line ends of the lines found so far, surveyed again as more are
    // found, up to kSurveyedLines.
    LineEnds lineEnds = LineEnds::Unknown;
    std::uint64_t surveyed = 0;
    wxString syntaxError;  // where and why the command shown was refused
    mutable wxItemAttr changedAttr;
};
