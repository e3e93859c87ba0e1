// Start processing in the real main window against `lnw -i`, each on its own
// fresh copies of the same file, in the same run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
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

    double guiSeconds = 0;
    {
        const std::vector<std::string> copies = FreshCopies(sample, work / "gui", count);
        MyFileConfig config("lnwright");
        config.LastCommand = kCommand;
        config.AskBeforeRewriting = false;  // the run is timed, not the question
        wxArrayString files;
        for (const std::string& copy : copies)
            files.Add(PathFromBytes(copy));
        MyFrame* frame = ShowFrame(files, config);
        wxCommandEvent start(wxEVT_BUTTON);
        const double begin = Now();
        wxTEST_DIALOG(frame->OnStartProcessing(start), ProgressToTheEnd(), wxExpectModal<wxMessageDialog>(wxID_OK));
        guiSeconds = SecondsSince(begin);
        frame->Destroy();
        SettleEvents();
    }

    std::string line = Quoted(lnw) + " -i " + Quoted(kCommand);
    for (const std::string& copy : FreshCopies(sample, work / "lnw", count))
        line += " " + Quoted(copy);
    const double begin = Now();
    const int status = std::system(line.c_str());
    const double lnwSeconds = SecondsSince(begin);
    fs::remove_all(work / "gui");
    fs::remove_all(work / "lnw");

    std::printf("| Start processing, %d copies of %s | Seconds |\n", count, fs::path(sample).filename().c_str());
    std::printf("|---|---|\n");
    std::printf("| GUI: OnStartProcessing, summary answered | %.2f |\n", guiSeconds);
    std::printf("| lnw -i%s | %.2f |\n", status == 0 ? "" : " (FAILED)", lnwSeconds);
    std::printf("| GUI / lnw | %.2fx (target: within 1.5x) |\n", guiSeconds / lnwSeconds);
    StopToolkit();
    return 0;
}
