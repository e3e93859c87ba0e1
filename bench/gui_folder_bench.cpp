// A whole tree in the real main window: Add folder's walk (with its real
// progress window) filling the selection, All changes scanning every file
// of it, and keystrokes while that scan runs. Each figure is printed as
// "figure NAME VALUE" for bench/gui-folder.sh, which runs this several times
// and gives the medians.
//
// The bytes allocated on the window's thread are counted by this program's
// own operator new: what a keystroke costs there, apart from its time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "bench/gui_bench_support.h"
#include "files/change_totals.h"
#include "frame/my_frame.h"
#include "processing/all_changes_list.h"
#include "processing/byte_text.h"
#include "processing/selection_list.h"
#include "processing/selection_view.h"
#include "settings/my_file_config.h"

namespace {
thread_local std::size_t bytesAllocatedHere = 0;
}  // namespace

void* operator new(std::size_t size)
{
    bytesAllocatedHere += size;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

// Few lines hold it: as bench/kernel-tree.sh's lnw --diff.
const char* const kFewLines = "[B;Linus Torvalds]";
// Every line of every file.
const char* const kEveryLine = "X[T]";
// Typed after it a character at a time: each keystroke a valid command
// that scans the whole tree again.
const char* const kTypedBase = "[B;Linus]";
const char* const kTyped = " Torvalds";

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    }
    return 0;
}

void Figure(const char* name, double value)
{
    std::printf("figure %s %.6f\n", name, value);
}

void Check(const char* what, bool right)
{
    std::printf("check %s %s\n", what, right ? "ok" : "WRONG");
}

// What the window shows after its own paint: the All changes list and the
// current page, as a user looking at both sees them.
void Paint(MyFrame* frame)
{
    frame->ChangesList()->Update();
    if (wxWindow* page = frame->CurrentList())
        page->Update();
    wxTheApp->Yield(true);
}

struct ScanFigures {
    double firstRows = -1;
    double over = -1;
    wxString total;
};

// The command put in the command line as if typed at once; the scan it
// starts is followed by the event loop, which waits for the next event (the
// view's timer) as the window's own loop does, leaving the processors to
// the scan.
ScanFigures Scan(MyFrame* frame, const char* command)
{
    ScanFigures figures;
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const double start = Now();
    frame->CommandLine()->SetValue(command);
    AllChangesList* list = frame->ChangesList();
    while (frame->Views().Scanning() || frame->Views().Changes().FilesDone() < frame->Files().size()) {
        loop.DispatchTimeout(10);
        if (figures.firstRows < 0 && list->GetItemCount() > 0) {
            Paint(frame);
            figures.firstRows = SecondsSince(start);
        }
    }
    Paint(frame);
    figures.over = SecondsSince(start);
    if (figures.firstRows < 0 && list->GetItemCount() > 0)
        figures.firstRows = figures.over;
    figures.total = frame->Views().TotalText();
    return figures;
}

struct Keystrokes {
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;  // of the window's thread
    std::vector<double> bytes;
    bool scanning = true;  // each keystroke found the scan still running
};

Keystrokes TypeWhileScanning(MyFrame* frame)
{
    Keystrokes typed;
    wxTextCtrl* commandLine = frame->CommandLine();
    commandLine->SetFocus();
    commandLine->SetValue(kTypedBase);
    Paint(frame);
    for (const char* key = kTyped; *key; ++key) {
        typed.scanning = typed.scanning && frame->Views().Scanning();
        const std::size_t bytesBefore = bytesAllocatedHere;
        const double start = Now();
        const double cpuStart = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
        commandLine->AppendText(wxString(*key));
        Paint(frame);
        typed.seconds.push_back(SecondsSince(start));
        typed.cpuSeconds.push_back(ClockSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
        typed.bytes.push_back(static_cast<double>(bytesAllocatedHere - bytesBefore));
    }
    return typed;
}

// lnw --diff --stat's last line, "N lines change in M of F files", as the
// window says it of the same files and the (empty) one it opened on.
bool SameTotal(const wxString& shown, const std::string& lnwTotal)
{
    std::vector<unsigned long long> numbers;
    bool inNumber = false;
    for (char c : lnwTotal) {
        if (c >= '0' && c <= '9') {
            if (!inNumber)
                numbers.push_back(0);
            numbers.back() = numbers.back() * 10 + static_cast<unsigned>(c - '0');
            inNumber = true;
        } else if (c != ',') {
            inNumber = false;
        }
    }
    return numbers.size() == 3 &&
           shown.StartsWith(wxString::FromUTF8(ChangeTotalText(numbers[0], numbers[1], numbers[2] + 1)) + ".");
}

// The store lives as long as the frame, and both go before the toolkit.
void Measure(const std::string& tree, const std::string& smallFile, std::size_t expectedFiles,
             const std::string& fewTotal, const std::string& everyTotal)
{
    MyFileConfig config("lnwright");
    config.LastCommand = kFewLines;
    MyFrame* frame = ShowFrame(wxArrayString(1, PathFromBytes(smallFile)), config);
    wxNotebook* side = frame->SideNotebook();
    side->SetSelection(1);  // All changes, as a user watching the scan has it
    SettleEvents();

    // Add folder: the walk, its progress window, the selection list filled.
    double start = Now();
    frame->AddFolder(PathFromBytes(tree), FolderWalkChoice());
    side->SetSelection(0);
    frame->FilesView()->Update();
    wxTheApp->Yield(true);
    Figure("add_folder_s", SecondsSince(start));
    Check("selection holds every file", frame->Files().size() == expectedFiles + 1 &&
                                            frame->FilesView()->RowCount() == static_cast<long>(expectedFiles + 1));
    std::printf("note files %zu (lnw --files -r: %zu)\n", frame->Files().size() - 1, expectedFiles);
    side->SetSelection(1);

    const ScanFigures every = Scan(frame, kEveryLine);
    Figure("every_first_rows_s", every.firstRows);
    Figure("every_counts_s", every.over);
    Check("every-line counts as lnw --diff --stat", SameTotal(every.total, everyTotal));
    std::printf("note every-line total: %s\n", static_cast<const char*>(every.total.utf8_str()));

    const ScanFigures few = Scan(frame, kFewLines);
    Figure("few_first_rows_s", few.firstRows);
    Figure("few_counts_s", few.over);
    Check("few-lines counts as lnw --diff --stat", SameTotal(few.total, fewTotal));
    std::printf("note few-lines total: %s\n", static_cast<const char*>(few.total.utf8_str()));

    const Keystrokes keys = TypeWhileScanning(frame);
    Figure("keystroke_median_ms", Median(keys.seconds) * 1000);
    Figure("keystroke_slowest_ms", *std::max_element(keys.seconds.begin(), keys.seconds.end()) * 1000);
    Figure("keystroke_cpu_ms", Median(keys.cpuSeconds) * 1000);
    Figure("keystroke_alloc_mib", Median(keys.bytes) / 1048576.0);
    Check("every keystroke came while the scan ran", keys.scanning);

    Figure("peak_rss_mib", StatusKiB("VmHWM") / 1024.0);
    frame->Destroy();
    SettleEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s TREE SMALL_FILE FILE_COUNT FEW_LINES_TOTAL EVERY_LINE_TOTAL\n", argv[0]);
        return 2;
    }
    const std::string tree = argv[1];
    const std::string smallFile = argv[2];
    const std::size_t expectedFiles = std::strtoull(argv[3], nullptr, 10);
    const std::string fewTotal = argv[4];
    const std::string everyTotal = argv[5];
    if (!StartToolkit(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit or load data/*.xrc\n");
        return 1;
    }
    Figure("toolkit_mib", StatusKiB("VmRSS") / 1024.0);
    Measure(tree, smallFile, expectedFiles, fewTotal, everyTotal);
    StopToolkit();
    return 0;
}
