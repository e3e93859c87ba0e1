// Times painting the example window when a file holds one very long line
// (200 KB and 20 MB), beside a file of short lines: a repaint of the visible
// rows, and a keystroke's refresh until the rows are repainted.
#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "bench/gui_bench_support.h"
#include "frame/my_frame.h"
#include "processing/byte_text.h"
#include "settings/my_file_config.h"

namespace {

const int kRepaints = 5;

// Every row painted again, not only what waits to be.
void RepaintWhole(wxWindow* window)
{
    window->Refresh();
    Repaint(window);
}

struct Timing {
    double repaint;
    double keystroke;
};

Timing TimeFile(const std::string& path)
{
    MyFileConfig config("lnwright");
    config.LastCommand = "[T]";
    wxArrayString files;
    files.Add(PathFromBytes(path));
    MyFrame* frame = ShowFrame(files, config);
    wxListView* list = frame->CurrentList();
    std::vector<double> repaints;
    for (int i = 0; i < kRepaints; ++i) {
        const double start = Now();
        RepaintWhole(list);
        repaints.push_back(SecondsSince(start));
    }
    std::vector<double> keystrokes;
    for (int i = 0; i < kRepaints; ++i) {
        const double start = Now();
        frame->CommandLine()->AppendText("!");
        RepaintWhole(list);
        keystrokes.push_back(SecondsSince(start));
    }
    frame->Destroy();
    SettleEvents();
    return {Median(repaints), Median(keystrokes)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SHORT_LINES FILE_200KB_LINE FILE_20MB_LINE\n", argv[0]);
        return 2;
    }
    if (!StartToolkit(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit or load data/*.xrc\n");
        return 1;
    }
    std::printf("| One long line in the example window | Repaint, median of %d | Keystroke refresh, median of %d |\n",
                kRepaints, kRepaints);
    std::printf("|---|---|---|\n");
    const char* names[] = {"short lines only", "200 KB line", "20 MB line"};
    for (int file = 0; file < 3; ++file) {
        const Timing timing = TimeFile(argv[1 + file]);
        std::printf("| %s | %.1f ms | %.1f ms |\n", names[file], timing.repaint * 1000, timing.keystroke * 1000);
    }
    StopToolkit();
    return 0;
}
