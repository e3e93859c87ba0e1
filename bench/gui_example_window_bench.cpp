// Times the example window on a big file: loading it on a page change, and a
// keystroke's refresh (the text change until the visible rows are repainted).
// Beside it, the literal way of filling a report list (every row inserted,
// every second column set) on the first 100,000 lines.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <algorithm>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include "bench/gui_bench_support.h"
#include "frame/my_frame.h"
#include "language/command.h"
#include "processing/byte_text.h"
#include "files/preview_lines.h"
#include "files/text_lines.h"
#include "settings/my_file_config.h"

namespace {

const char* const kTyped = "[U][B;=][n]=[A;= ] #[C5+5:3]";
// Caps what LiteralRefreshSeconds loads into its list, so that run stays bounded however long the
// big file is.
const std::size_t kLiteralRows = 100000;

// Times clearing, filling and painting a plain two-column report list, in seconds. Loading the
// file, parsing the command and showing the frame are done before the clock starts, so the figure
// covers the list work and the transforms alone.
double LiteralRefreshSeconds(const std::string& path)
{
    TextLines lines;
    lines.Load(path);
    lines.Truncate(kLiteralRows);
    Command command;
    command.Parse("[U][T]");
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "literal", wxDefaultPosition, wxSize(1200, 900));
    wxListView* list = new wxListView(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    list->InsertColumn(0, "Old content", wxLIST_FORMAT_CENTRE, 500);
    list->InsertColumn(1, "New content", wxLIST_FORMAT_CENTRE, 500);
    frame->Show();
    SettleEvents();

    const double start = Now();
    frame->Freeze();
    list->DeleteAllItems();
    // Rows must exist before their second column can be set, since SetItem fills a cell of a row
    // that InsertItem has already made.
    for (std::size_t row = 0; row < lines.Count(); ++row)
        list->InsertItem(static_cast<long>(row), DisplayText(lines.Line(row)));
    frame->Thaw();
    // One buffer is kept across the rows, so its storage can be used again from line to line.
    std::string output;
    for (std::size_t row = 0; row < lines.Count(); ++row) {
        command.Transform(lines.Line(row), output);
        list->SetItem(static_cast<long>(row), 1, DisplayText(output));
    }
    // Painting belongs to the measured time, so the clock is read only after it.
    Repaint(list);
    const double seconds = SecondsSince(start);
    // wxWidgets puts off deleting a top-level window until events are handled, hence the settling
    // after Destroy. The list is a child of the frame and goes with it.
    frame->Destroy();
    SettleEvents();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BIG_FILE SMALL_FILE\n", argv[0]);
        return 2;
    }
    const std::string bigPath = argv[1];
    const std::string smallPath = argv[2];
    if (!StartToolkit(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit or load data/*.xrc\n");
        return 1;
    }
    struct stat info;
    stat(bigPath.c_str(), &info);
    const double fileMiB = info.st_size / 1048576.0;

    double loadSeconds = 0;
    double allLinesSeconds = 0;
    std::vector<double> keystrokes;
    long rowsShown = 0;
    long baseKiB = 0;
    {
        // Declared before the frame is shown and in the same block, so the settings outlive the
        // window that is given them.
        MyFileConfig config("lnwright");
        config.LastCommand = "[T]";
        wxArrayString files;
        // The order matters: the page change below selects index 1, which has to be the big file.
        files.Add(PathFromBytes(smallPath));
        files.Add(PathFromBytes(bigPath));
        MyFrame* frame = ShowFrame(files, config);

        // A peak never falls again, so this has to be read before the page change brings in the
        // big file.
        baseKiB = PeakResidentKiB();
        double start = Now();
        frame->FileNotebook()->SetSelection(1);
        // Loading is driven by events, so they are handled here until two lines are known. The big
        // file therefore needs at least two lines for the wait to end.
        while (frame->ExampleLines().Count() < 2)
            wxTheApp->Yield(true);
        Repaint(frame->CurrentList());
        loadSeconds = SecondsSince(start);
        // The rest of the lines are found in the background; the keystrokes
        // are timed over all of them.
        while (!frame->ExampleLines().CountKnown() ||
               frame->CurrentList()->GetItemCount() < static_cast<long>(frame->ExampleLines().Count()))
            wxTheApp->Yield(true);
        // Counted from the same start as loadSeconds, so it includes that time: 0.2 s to the first
        // rows and 1.8 s for the rest give 2.0 s.
        allLinesSeconds = SecondsSince(start);
        rowsShown = frame->CurrentList()->GetItemCount();

        keystrokes = TimeKeystrokes(frame, kTyped);
        frame->Destroy();
        SettleEvents();
    }
    // Read before TextLines::Load below, which would otherwise add the whole file's cost to the
    // window's peak.
    const long peakKiB = PeakResidentKiB();
    // What reading the whole file into memory would have cost instead.
    double readSeconds = 0;
    {
        TextLines lines;
        const double start = Now();
        lines.Load(bigPath);
        readSeconds = SecondsSince(start);
    }
    const double literalSeconds = LiteralRefreshSeconds(bigPath);

    std::printf("| Example window, %ld lines (%.1f MiB) | Measured | Target |\n", rowsShown, fileMiB);
    std::printf("|---|---|---|\n");
    std::printf("| Loading the file on a page change (first rows painted) | %.0f ms | under 1000 ms |\n",
                loadSeconds * 1000);
    std::printf("| Every line found and in the list | %.0f ms | |\n", allLinesSeconds * 1000);
    std::printf("| Reading the whole file instead (TextLines::Load, for comparison) | %.0f ms | |\n", readSeconds * 1000);
    std::printf("| Keystroke refresh, median of %zu | %.1f ms | under 50 ms |\n", keystrokes.size(),
                Median(keystrokes) * 1000);
    // Dereferencing the result needs at least one timed keystroke.
    std::printf("| Keystroke refresh, slowest | %.1f ms | |\n", *std::max_element(keystrokes.begin(), keystrokes.end()) * 1000);
    std::printf("| Peak resident memory | %.0f MiB (%.2fx the file) | under 3x |\n", peakKiB / 1024.0,
                peakKiB / 1024.0 / fileMiB);
    std::printf("| Peak resident memory before the big file was loaded | %.0f MiB | |\n", baseKiB / 1024.0);
    std::printf("| Literal list refresh, %zu lines | %.0f ms | (for comparison) |\n", kLiteralRows,
                literalSeconds * 1000);
    // The limits repeat the targets printed in the table, so both must be changed together. Times
    // are in seconds and memory in MiB: a 50 MiB file allows a peak below 150 MiB. The slowest
    // keystroke does not count, and the verdict is only printed, as the exit status is 0 either
    // way.
    const bool met = loadSeconds < 1.0 && Median(keystrokes) < 0.05 && peakKiB / 1024.0 < 3 * fileMiB;
    std::printf("\nTargets %s.\n", met ? "met" : "MISSED");
    StopToolkit();
    return 0;
}
