#include "cli/interrupt_flag.h"

#include <signal.h>

#include <cstddef>
#include <iterator>

namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t raised = 0;  // the first signal noted, 0 for none
struct sigaction previous[std::size(kSignals)];

void Note(int signal)
{
    if (raised == 0)
        raised = signal;
}

}  // namespace

InterruptFlag::InterruptFlag()
{
    raised = 0;
    struct sigaction action {};
    action.sa_handler = Note;
    // One handler at a time, so that the first signal is the one kept.
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < std::size(kSignals); ++index) {
        sigaction(kSignals[index], nullptr, &previous[index]);
        // A signal ignored from the start (nohup, a background job) stays ignored.
        if (previous[index].sa_handler != SIG_IGN)
            sigaction(kSignals[index], &action, nullptr);
    }
}

InterruptFlag::~InterruptFlag()
{
    for (std::size_t index = 0; index < std::size(kSignals); ++index)
        sigaction(kSignals[index], &previous[index], nullptr);
}

bool InterruptFlag::Raised() const
{
    return raised != 0;
}

int InterruptFlag::ExitStatus() const
{
    return 128 + raised;
}
