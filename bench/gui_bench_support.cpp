/*
 * Runs the real main window inside a benchmark and measures it. StartToolkit has to succeed before
 * a frame is shown, and StopToolkit comes last; in between events are pumped by hand, because no
 * main loop runs. SettleEvents works off events and idle work, while Repaint brings one window up
 * to date within a timed step.
 */
#include "bench/gui_bench_support.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "frame/my_frame.h"
#include "settings/my_file_config.h"

namespace {
class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
} // namespace

bool StartToolkit(int& argc, char** argv)
{
    // Set before wxEntryStart so that the toolkit uses this object; wxEntryCleanup deletes it.
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return false;
    wxXmlResource::Get()->InitAllHandlers();
    return wxXmlResource::Get()->Load("data/main_panel.xrc") &&
           wxXmlResource::Get()->Load("data/dialogs/start_screen.xrc") &&
           wxXmlResource::Get()->Load("data/dialogs/preferences.xrc") &&
           wxXmlResource::Get()->Load("data/dialogs/processing_progress.xrc") &&
           wxXmlResource::Get()->Load("data/dialogs/add_folder.xrc") &&
           wxXmlResource::Get()->Load("data/dialogs/walk_progress.xrc");
}

void StopToolkit()
{
    wxTheApp->OnExit();
    wxEntryCleanup();
}

MyFrame* ShowFrame(const wxArrayString& files, MyFileConfig& config)
{
    // The frame borrows config, so the caller must keep it alive until the frame is gone.
    MyFrame* frame = new MyFrame("Linewright", wxDefaultPosition, wxSize(1200, 900), wxString(), files,
                                 &config, true, nullptr);
    frame->Show();
    SettleEvents();
    return frame;
}

void SettleEvents()
{
    // Idle work can post events and events can ask for more idle work, so the two alternate; a
    // fixed number of rounds ends this even if idle work keeps asking for more.
    for (int round = 0; round < 5; ++round) {
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

void Repaint(wxWindow* window)
{
    window->Update();
    wxTheApp->Yield(true);
}

std::vector<double> TimeKeystrokes(MyFrame* frame, const char* text)
{
    wxTextCtrl* commandLine = frame->CommandLine();
    commandLine->SetFocus();
    // ChangeValue sends no text event, whereas each AppendText below sends one and so sets off the
    // refresh being timed.
    commandLine->ChangeValue("");
    std::vector<double> seconds;
    for (const char* typed = text; *typed; ++typed) {
        const double start = Now();
        commandLine->AppendText(wxString(*typed));
        Repaint(frame->CurrentList());
        seconds.push_back(SecondsSince(start));
    }
    return seconds;
}

double Now()
{
    using namespace std::chrono;
    // A steady clock is not moved by changes of the system time; only differences between two
    // readings mean something.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SecondsSince(double start)
{
    return Now() - start;
}

double ClockSeconds(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

long PeakResidentKiB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this high-water mark in KiB, and it does not fall when memory is freed.
    return usage.ru_maxrss;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // An even count gives the upper middle value: 1, 2, 3, 4 yields values[2], which is 3.
    return values.empty() ? 0.0 : values[values.size() / 2];
}
