// The example window on a file far larger than memory, showing all lines:
// how soon the first rows are painted, keystrokes while the lines are still
// being found and after, going to the last line, and the resident memory
// throughout. Then a file of one huge line: opening it and typing over it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/notebook.h>

#include "bench/gui_bench_support.h"
#include "frame/my_frame.h"
#include "processing/byte_text.h"
#include "processing/example_list.h"
#include "settings/my_file_config.h"

namespace {

// The same text is typed in each measurement, over an emptied command line, so the timings can be
// compared.
const char* const kTyped = "[U][B;=][n]=[A;= ] #[C5+5:3]";

// Gives the memory resident now, where PeakResidentKiB gives the highest so far. The offset 6
// skips "VmRSS:", and atol passes over the blanks and stops at the unit. Without such a line the
// result is 0.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

// One MiB is 1048576 bytes; a file whose status cannot be read counts as 0.
double FileMiB(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_size / 1048576.0 : 0;
}

// The file's last line, without its end, read from its tail.
std::string LastLine(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    struct stat info;
    fstat(fd, &info);
    const off_t size = info.st_size;
    // At most 4096 bytes are read, however large the file, so the last line has to fit into them
    // to come back whole. A smaller file is read from offset 0.
    std::string tail(static_cast<std::size_t>(std::min<off_t>(size, 4096)), '\0');
    pread(fd, &tail[0], tail.size(), size - static_cast<off_t>(tail.size()));
    close(fd);
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r'))
        tail.pop_back();
    // For "a\nb" the last line end is at 1, so the text from 2, "b", is returned. With no line end
    // in the tail, npos + 1 wraps to 0 and the whole tail is the line.
    return tail.substr(tail.find_last_of("\r\n") + 1);
}

// Seconds per keystroke; the report multiplies them by 1000 for milliseconds.
struct Typing {
    double median = 0;
    double slowest = 0;
};

// Typing the command over the page shown, and the memory held after it.
Typing TypeCommand(MyFrame* frame, long& peakKiB)
{
    const std::vector<double> keystrokes = TimeKeystrokes(frame, kTyped);
    // The caller's peak can only rise here, and it is sampled once, after the last keystroke.
    peakKiB = std::max(peakKiB, ResidentKiB());
    // max_element needs at least one value to point at, so the typed text must not be empty.
    return {Median(keystrokes), *std::max_element(keystrokes.begin(), keystrokes.end())};
}

// Times are in seconds. frameShown covers opening the window on the small file; firstRows and
// linesFound both count from the moment the big file's page is chosen. longestStall is the longest
// gap between two passes of the waiting loop.
struct BigFileFigures {
    double frameShown = 0;
    double firstRows = 0;
    Typing whileFinding;
    double linesFound = 0;
    unsigned long long lines = 0;
    double lastLine = 0;
    bool lastLineRight = false;
    Typing afterwards;
    long peakKiB = 0;
    double longestStall = 0;
    int stallsOver100ms = 0;
};

// The window opens on a small file; the big one's page is chosen then.
BigFileFigures BigFile(const std::string& path, const std::string& smallPath)
{
    BigFileFigures figures;
    MyFileConfig config("lnwright");
    config.LastCommand = "[T]";
    wxArrayString files;
    files.Add(PathFromBytes(smallPath));
    files.Add(PathFromBytes(path));
    double start = Now();
    MyFrame* frame = ShowFrame(files, config);
    figures.frameShown = SecondsSince(start);
    start = Now();
    // Page 1 is the big file, the second path added. SetSelection sends the page change events, so
    // the frame reacts as it would to a user's choice.
    frame->FileNotebook()->SetSelection(1);
    // The wait ends at two lines found, so the big file must have at least that many.
    while (frame->ExampleLines().Count() < 2)
        wxTheApp->Yield(true);
    // The steps below rely on the page's list being an ExampleList.
    ExampleList* list = dynamic_cast<ExampleList*>(frame->CurrentList());
    Repaint(list);
    figures.firstRows = SecondsSince(start);
    if (list->GetItemText(0, ExampleList::OldColumn).empty())
        std::fprintf(stderr, "no first row shown\n");

    // Typing starts at once, while lines may still be arriving. start is not reset, so linesFound
    // includes the time spent on this typing.
    figures.whileFinding = TypeCommand(frame, figures.peakKiB);
    // The event loop goes on while the lines are found and the changes counted.
    double last = Now();
    // Two things must be finished: the total is known, and the lines shown have caught up with it.
    while (!list->Lines().CountKnown() || list->ShownLines().LineCount() < list->Lines().Count()) {
        wxTheApp->Yield(true);
        const double now = Now();
        // A gap covers one Yield and, from the second pass on, the 5 ms sleep before it, so a
        // quiet loop still shows about 5 ms.
        figures.longestStall = std::max(figures.longestStall, now - last);
        // The comparison adds 1 for a gap above 0.1 s and 0 otherwise.
        figures.stallsOver100ms += now - last > 0.1;
        last = now;
        figures.peakKiB = std::max(figures.peakKiB, ResidentKiB());
        wxMilliSleep(5);
    }
    figures.linesFound = SecondsSince(start);
    figures.lines = list->Lines().Count();

    const double toEnd = Now();
    // Lines count from 0 here, so the last of 10 lines is number 9.
    list->GoToLine(figures.lines - 1);
    Repaint(list);
    figures.lastLine = SecondsSince(toEnd);
    const long lastRow = list->GetItemCount() - 1;
    // Both must hold: the focus is on the last row, and its text equals the line read straight
    // from the file. FromUTF8 gives an empty string for invalid UTF-8, so the comparison needs a
    // last line in valid UTF-8.
    figures.lastLineRight = list->GetFocusedItem() == lastRow &&
                            list->GetItemText(lastRow, ExampleList::OldColumn) == wxString::FromUTF8(LastLine(path));
    figures.afterwards = TypeCommand(frame, figures.peakKiB);
    figures.peakKiB = std::max(figures.peakKiB, ResidentKiB());
    frame->Destroy();
    // Destroy only schedules the deletion; handling events lets it happen before config, which the
    // frame borrows, goes out of scope.
    SettleEvents();
    return figures;
}

struct LongLineFigures {
    double firstRows = 0;
    Typing typing;
    long peakKiB = 0;
};

// Unlike in BigFile, the clock starts before the window is made, since the long line is in the
// only file and opening it is part of what is measured.
LongLineFigures LongLine(const std::string& path)
{
    LongLineFigures figures;
    MyFileConfig config("lnwright");
    config.LastCommand = "[T]";
    wxArrayString files;
    files.Add(PathFromBytes(path));
    const double start = Now();
    MyFrame* frame = ShowFrame(files, config);
    Repaint(frame->CurrentList());
    figures.firstRows = SecondsSince(start);
    figures.typing = TypeCommand(frame, figures.peakKiB);
    frame->Destroy();
    SettleEvents();
    return figures;
}

} // namespace

// Returns 2 for missing arguments and 1 when the toolkit or its resources fail. A finished run
// returns 0 even if targets are missed; a script has to read the last printed line to tell.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BIG_FILE ONE_LINE_FILE SMALL_FILE\n", argv[0]);
        return 2;
    }
    const std::string bigPath = argv[1];
    const std::string longLinePath = argv[2];
    const std::string smallPath = argv[3];
    if (!StartToolkit(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit or load data/*.xrc\n");
        return 1;
    }
    // Taken with the toolkit running but before the first frame, so the report can set the
    // program's share apart.
    const long baseKiB = ResidentKiB();
    const BigFileFigures big = BigFile(bigPath, smallPath);
    // Runs in the same process after BigFile, so memory still held from that run can count in this
    // one's figure.
    const LongLineFigures longLine = LongLine(longLinePath);

    std::printf("| All lines of %.1f GiB, %llu lines | Measured | Target |\n", FileMiB(bigPath) / 1024, big.lines);
    std::printf("|---|---|---|\n");
    std::printf("| Main window opened on a small file | %.3f s | |\n", big.frameShown);
    std::printf("| First rows painted after choosing the big file's page | %.3f s | under 0.5 s |\n", big.firstRows);
    std::printf("| Keystroke refresh while lines are found, median / slowest | %.1f / %.1f ms | under 50 ms |\n",
                big.whileFinding.median * 1000, big.whileFinding.slowest * 1000);
    std::printf("| Every line found (count known) | %.1f s | |\n", big.linesFound);
    std::printf("| Longest wait of the event loop meanwhile; waits over 100 ms | %.0f ms; %d | |\n",
                big.longestStall * 1000, big.stallsOver100ms);
    std::printf("| Going to the last line | %.3f s, %s | reaches it |\n", big.lastLine,
                big.lastLineRight ? "its text shown" : "WRONG ROW");
    std::printf("| Keystroke refresh at the last line, median / slowest | %.1f / %.1f ms | under 50 ms |\n",
                big.afterwards.median * 1000, big.afterwards.slowest * 1000);
    std::printf("| Resident memory, highest seen (toolkit alone: %.0f MiB) | %.0f MiB | under 300 MB |\n",
                baseKiB / 1024.0, big.peakKiB / 1024.0);
    std::printf("\n| One line of %.0f MiB | Measured | Target |\n", FileMiB(longLinePath));
    std::printf("|---|---|---|\n");
    std::printf("| Main window opened on it, first rows painted | %.3f s | no freeze |\n", longLine.firstRows);
    std::printf("| Keystroke refresh, median / slowest | %.1f / %.1f ms | |\n", longLine.typing.median * 1000,
                longLine.typing.slowest * 1000);
    std::printf("| Resident memory, highest seen | %.0f MiB | |\n", longLine.peakKiB / 1024.0);
    // Medians decide, while the slowest keystrokes are only printed. The memory limit is in
    // decimal megabytes: 300 * 1e6 / 1048576 is about 286 MiB. For the long line, "no freeze" is
    // judged as first rows within 0.5 s; its keystrokes and memory do not count.
    const bool met = big.firstRows < 0.5 && big.whileFinding.median < 0.05 && big.afterwards.median < 0.05 &&
                     big.lastLineRight && big.peakKiB / 1024.0 < 300 * 1e6 / 1048576 && longLine.firstRows < 0.5;
    std::printf("\nTargets %s.\n", met ? "met" : "MISSED");
    StopToolkit();
    return 0;
}
