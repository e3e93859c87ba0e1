// How soon the window answers while Start processing runs: the real main
// window, the real progress dialog in its own modal loop. A separate thread
// posts an event every 60 ms; its handler asks a small window inside the
// progress dialog to repaint, and the delay from posting to that repaint is
// what the user would wait for. Modal boxes after the run are answered by a
// hook, which lets the progress dialog itself run as it does for a user.
#include <sys/stat.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>

#include "bench/gui_bench_support.h"
#include "frame/my_frame.h"
#include "processing/byte_text.h"
#include "processing/processing_dialog.h"
#include "settings/my_file_config.h"

namespace {

const int kInjectEveryMilliseconds = 60;

// CPU time of the GUI thread, in seconds, read from any thread.
clockid_t guiThreadClock;

double GuiThreadCpu()
{
    return ClockSeconds(guiThreadClock);
}

// One injected event: when it was posted, handled and repainted (seconds, or
// negative while not yet), and the GUI thread's CPU time as it was posted and
// handled: little CPU in a long wait means the thread was kept from running.
struct Probe {
    double posted = -1;
    double handled = -1;
    double painted = -1;
    double cpuPosted = -1;
    double cpuHandled = -1;
};

class ProbeLog {
public:
    std::size_t Post()
    {
        std::lock_guard<std::mutex> lock(mutex);
        probes.push_back(Probe());
        probes.back().posted = Now();
        probes.back().cpuPosted = GuiThreadCpu();
        return probes.size() - 1;
    }
    void Handled(std::size_t index)
    {
        std::lock_guard<std::mutex> lock(mutex);
        probes[index].handled = Now();
        probes[index].cpuHandled = GuiThreadCpu();
        waitingForPaint.push_back(index);
    }
    // On the GUI thread.
    void Painted()
    {
        std::lock_guard<std::mutex> lock(mutex);
        const double now = Now();
        if (firstPaint < 0) {
            firstPaint = now;
            firstPaintCpu = GuiThreadCpu();
        }
        for (std::size_t index : waitingForPaint)
            probes[index].painted = now;
        waitingForPaint.clear();
    }
    std::vector<Probe> Probes() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return probes;
    }

    double firstPaint = -1;
    double firstPaintCpu = -1;  // the GUI thread's

private:
    mutable std::mutex mutex;
    std::vector<Probe> probes;
    std::vector<std::size_t> waitingForPaint;
};

// A small corner of the progress dialog that stamps each of its repaints.
class PaintProbe : public wxPanel {
public:
    PaintProbe(wxWindow* parent, ProbeLog& log) : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(12, 12)), log(log)
    {
        Bind(wxEVT_PAINT, &PaintProbe::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBrush(*wxBLUE_BRUSH);
        dc.DrawRectangle(GetClientRect());
        log.Painted();
    }

    ProbeLog& log;
};

// Runs the progress dialog's own modal loop and, while it runs, posts the
// probes from a thread of its own; answers every other modal box at once.
class RunWatch : public wxModalDialogHook {
public:
    explicit RunWatch(ProbeLog& log) : log(log) { Register(); }
    ~RunWatch() override { StopPosting(); }

    double dialogShown = -1;
    double dialogClosed = -1;
    double summaryShown = -1;
    double cpuAtShow = -1;  // the GUI thread's, as the dialog showed and closed
    double cpuAtClose = -1;
    wxString summary;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<ProcessingDialog*>(dialog)) {
            dialogShown = Now();
            cpuAtShow = GuiThreadCpu();
            probe = new PaintProbe(dialog, log);
            posting = true;
            poster = std::thread([this] { PostProbes(); });
            return wxID_NONE;
        }
        if (summaryShown < 0) {
            summaryShown = Now();
            if (wxMessageDialog* box = dynamic_cast<wxMessageDialog*>(dialog))
                summary = box->GetMessage();
            else
                summary = dialog->GetTitle() + " (a report with entries)";
        }
        return wxID_OK;
    }
    void Exit(wxDialog* dialog) override
    {
        if (!dynamic_cast<ProcessingDialog*>(dialog))
            return;
        dialogClosed = Now();
        cpuAtClose = GuiThreadCpu();
        StopPosting();
        probe = nullptr;  // destroyed with the dialog
    }

private:
    void PostProbes()
    {
        while (posting) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kInjectEveryMilliseconds));
            if (!posting)
                break;
            const std::size_t index = log.Post();
            wxTheApp->CallAfter([this, index] {
                if (!probe)
                    return;  // posted as the run ended: never answered, counted apart
                log.Handled(index);
                probe->Refresh();
            });
        }
    }
    void StopPosting()
    {
        posting = false;
        if (poster.joinable())
            poster.join();
    }

    ProbeLog& log;
    PaintProbe* probe = nullptr;
    std::atomic<bool> posting{false};
    std::thread poster;
};

double Percentile(const std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0;
    const std::size_t rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

std::uint64_t FileBytes(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

void PrintTable(const ProbeLog& log, const RunWatch& watch, double begin, std::size_t files, std::uint64_t bytes)
{
    const std::vector<Probe> probes = log.Probes();
    std::vector<double> repaint, handling;
    double laterMax = 0;  // past the dialog's first second
    std::size_t unanswered = 0, over = 0;
    for (const Probe& probe : probes) {
        if (probe.painted < 0) {
            ++unanswered;
            continue;
        }
        repaint.push_back(1000 * (probe.painted - probe.posted));
        handling.push_back(1000 * (probe.handled - probe.posted));
        over += repaint.back() > 100;
        if (probe.posted - watch.dialogShown >= 1)
            laterMax = std::max(laterMax, repaint.back());
    }
    std::sort(repaint.begin(), repaint.end());
    std::sort(handling.begin(), handling.end());
    const double runSeconds = watch.dialogClosed - watch.dialogShown;
    std::printf("| Start processing, %zu files, %.2f GB | Value |\n", files, static_cast<double>(bytes) / 1e9);
    std::printf("|---|---|\n");
    std::printf("| Probes posted (every %d ms) / repainted | %zu / %zu |\n", kInjectEveryMilliseconds, probes.size(),
                repaint.size());
    std::printf("| Repaint delay, median | %.1f ms |\n", Percentile(repaint, 0.5));
    std::printf("| Repaint delay, p95 | %.1f ms |\n", Percentile(repaint, 0.95));
    std::printf("| Repaint delay, max | %.1f ms (target: within 100 ms) |\n", repaint.empty() ? 0 : repaint.back());
    std::printf("| Repaints later than 100 ms | %zu |\n", over);
    std::printf("| Repaint delay, max from 1 s into the run | %.1f ms |\n", laterMax);
    std::printf("| Handling delay (post to handler), median / max | %.1f / %.1f ms |\n", Percentile(handling, 0.5),
                handling.empty() ? 0 : handling.back());
    std::printf("| Posted as the dialog closed, not answered in it | %zu |\n", unanswered);
    std::printf("| Start processing to the dialog's loop | %.0f ms |\n", 1000 * (watch.dialogShown - begin));
    std::printf("| Dialog shown to its first paint (GUI thread CPU in it) | %.0f ms (%.0f ms) |\n",
                1000 * (log.firstPaint - watch.dialogShown), 1000 * (log.firstPaintCpu - watch.cpuAtShow));
    std::printf("| Run (dialog shown to closed) | %.2f s, %.0f MB/s |\n", runSeconds,
                static_cast<double>(bytes) / 1e6 / runSeconds);
    std::printf("| GUI thread CPU during the run | %.2f s (%.0f%% of the run) |\n", watch.cpuAtClose - watch.cpuAtShow,
                100 * (watch.cpuAtClose - watch.cpuAtShow) / runSeconds);
    std::printf("| Dialog closed to the summary (after the run) | %.0f ms |\n",
                1000 * (watch.summaryShown - watch.dialogClosed));
    std::printf("| Summary | %s |\n", static_cast<const char*>(watch.summary.utf8_str()));
}

// The slowest probes, with when in the run they were posted: where to look.
void PrintSlowest(std::vector<Probe> probes, const RunWatch& watch)
{
    probes.erase(std::remove_if(probes.begin(), probes.end(), [](const Probe& p) { return p.painted < 0; }),
                 probes.end());
    std::sort(probes.begin(), probes.end(),
              [](const Probe& a, const Probe& b) { return a.painted - a.posted > b.painted - b.posted; });
    std::printf("\nSlowest repaints (posted at, s into the run: delay; of which to the handler; GUI thread CPU in that):\n");
    for (std::size_t i = 0; i < probes.size() && i < 5; ++i)
        std::printf("  %.2f s: %.1f ms; %.1f ms; %.1f ms\n", probes[i].posted - watch.dialogShown,
                    1000 * (probes[i].painted - probes[i].posted), 1000 * (probes[i].handled - probes[i].posted),
                    1000 * (probes[i].cpuHandled - probes[i].cpuPosted));
}

// Starts processing `paths` in the real main window and prints what the probes saw.
int WatchRun(const std::vector<std::string>& paths)
{
    std::uint64_t bytes = 0;
    wxArrayString files;
    for (const std::string& path : paths) {
        bytes += FileBytes(path.c_str());
        files.Add(PathFromBytes(path));
    }
    MyFileConfig config("lnwright");
    config.LastCommand = "[U][B;=][n]=[A;=] #[C]";
    config.AskBeforeRewriting = false;  // the run is watched, not the question
    MyFrame* frame = ShowFrame(files, config);
    ProbeLog log;
    RunWatch watch(log);
    wxCommandEvent start(wxEVT_BUTTON);
    const double begin = Now();
    frame->OnStartProcessing(start);
    // Probes posted as the dialog closed are handled here, the watch still alive.
    frame->Destroy();
    SettleEvents();
    if (watch.dialogShown < 0 || watch.summaryShown < 0) {
        std::fprintf(stderr, "the progress dialog or the summary never showed\n");
        return 1;
    }
    PrintTable(log, watch, begin, paths.size(), bytes);
    PrintSlowest(log.Probes(), watch);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> paths(argv + 1, argv + argc);
    int toolkitArgc = 1;  // the files are ours, not the toolkit's
    if (!StartToolkit(toolkitArgc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit or load data/*.xrc\n");
        return 1;
    }
    pthread_getcpuclockid(pthread_self(), &guiThreadClock);
    const int status = WatchRun(paths);
    StopToolkit();
    return status;
}
