// Start processing in the real main window against `lnw -i`, each on its own
// fresh copies of the same file, in the same run.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "bench/gui_bench_support.h"
#include "frame/my_frame.h"
#include "processing/byte_text.h"
#include "processing/processing_dialog.h"
#include "settings/my_file_config.h"


// Runs the progress dialog as its modal loop does: a tick every 50 ms,
// repainting in between, until the run is over.
class ProgressToTheEnd : public wxExpectModalBase<ProcessingDialog, ProgressToTheEnd> {
protected:
    // wxWidgets' modal testing hook calls this in place of the dialog's own ShowModal, and the
    // value returned is what the code that opened the dialog gets back.
    int OnInvoked(ProcessingDialog* dialog) const override
    {
        while (!dialog->Step(std::chrono::milliseconds(50)))
            wxYield();
        return wxID_OK;
    }
};

namespace fs = std::filesystem;

namespace {

const char* const kCommand = "[U][B;=][n]=[A;=] #[C]";
const int kRounds = 3;

// Empties the folder with everything in it before copying, so it must be one the benchmark owns.
// The copies are named copy0.txt, copy1.txt and so on; main relies on the first name when it
// compares the results. A failed copy throws.
std::vector<std::string> FreshCopies(const std::string& sample, const fs::path& folder, int count)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> copies;
    for (int i = 0; i < count; ++i) {
        const fs::path copy = folder / ("copy" + std::to_string(i) + ".txt");
        fs::copy_file(sample, copy);
        copies.push_back(copy.string());
    }
    return copies;
}

// Wraps text in single quotes for the shell, where nothing inside them is special except the quote
// itself. That one closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'. The command needs this for its brackets, semicolon, spaces and #.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Giving both ends to std::equal makes files of different length unequal, even when one begins
// with the other. A file that cannot be opened also gives false.
bool SameBytes(const fs::path& one, const fs::path& other)
{
    std::ifstream a(one, std::ios::binary), b(other, std::ios::binary);
    return a && b && std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                                std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

// Only OnStartProcessing is timed; making the copies, showing the window and the sync all come
// before the clock starts.
double GuiRunSeconds(const std::string& sample, const fs::path& folder, int count)
{
    const std::vector<std::string> copies = FreshCopies(sample, folder, count);
    MyFileConfig config("lnwright");
    config.LastCommand = kCommand;
    config.AskBeforeRewriting = false;  // the run is timed, not the question
    wxArrayString files;
    for (const std::string& copy : copies)
        files.Add(PathFromBytes(copy));
    MyFrame* frame = ShowFrame(files, config);
    wxCommandEvent start(wxEVT_BUTTON);
    sync();
    const double begin = Now();
    // The expected dialogs are answered in the order listed: first the progress dialog, run to its
    // end, then the summary box, answered with OK. The time therefore includes both.
    wxTEST_DIALOG(frame->OnStartProcessing(start), ProgressToTheEnd(), wxExpectModal<wxMessageDialog>(wxID_OK));
    const double seconds = SecondsSince(begin);
    frame->Destroy();
    SettleEvents();
    return seconds;
}

// Times one lnw process over all the copies, including the start of the shell that runs it. A
// failure is added to `failed`, which is never cleared here, so one bad round marks the whole
// result.
double LnwRunSeconds(const std::string& lnw, const std::string& sample, const fs::path& folder, int count,
                     bool& failed)
{
    std::string line = Quoted(lnw) + " -i -j 2 " + Quoted(kCommand);
    // The copies are made while the line is being built, before the sync and the clock.
    for (const std::string& copy : FreshCopies(sample, folder, count))
        line += " " + Quoted(copy);
    sync();
    const double begin = Now();
    // The command stands before the || on purpose: with `failed` first, an earlier failure would
    // skip the run and time nothing.
    failed = std::system(line.c_str()) != 0 || failed;
    return SecondsSince(begin);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s LNW SAMPLE WORK_FOLDER COUNT\n", argv[0]);
        return 2;
    }
    const std::string lnw = argv[1];
    const std::string sample = argv[2];
    const fs::path work = argv[3];
    const int count = std::atoi(argv[4]);
    if (!StartToolkit(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit or load data/*.xrc\n");
        return 1;
    }

    // Rounds take turns, each run on fresh copies after a sync, so that
    // neither side pays for the other's writing back.
    std::vector<double> guiSeconds, lnwSeconds;
    bool lnwFailed = false;
    for (int round = 0; round < kRounds; ++round) {
        guiSeconds.push_back(GuiRunSeconds(sample, work / "gui", count));
        lnwSeconds.push_back(LnwRunSeconds(lnw, sample, work / "lnw", count, lnwFailed));
    }
    // Each round replaces the copies, so this compares the first copy of the last round. It must
    // happen before the folders are removed.
    const bool sameOutput = SameBytes(work / "gui" / "copy0.txt", work / "lnw" / "copy0.txt");
    fs::remove_all(work / "gui");
    fs::remove_all(work / "lnw");

    const double gui = Median(guiSeconds);
    const double cli = Median(lnwSeconds);
    std::printf("| Start processing, %d copies of %s, median of %d | Seconds |\n", count,
                fs::path(sample).filename().c_str(), kRounds);
    std::printf("|---|---|\n");
    std::printf("| GUI: OnStartProcessing, summary answered | %.2f |\n", gui);
    std::printf("| lnw -i -j 2%s | %.2f |\n", lnwFailed ? " (FAILED)" : "", cli);
    // A ratio of medians: 6.0 s against 5.0 s gives 1.20x, right at the target. It is only printed
    // and does not change the exit status.
    std::printf("| GUI / lnw -i -j 2 | %.2fx (target: within 1.2x) |\n", gui / cli);
    std::printf("| Same bytes written by both | %s |\n", sameOutput ? "yes" : "NO");
    std::printf("\nEach round, GUI / lnw:");
    for (int round = 0; round < kRounds; ++round)
        std::printf(" %.2f / %.2f s", guiSeconds[round], lnwSeconds[round]);
    std::printf("\n");
    StopToolkit();
    return 0;
}
