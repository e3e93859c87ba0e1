#include "cli/interrupt_flag.h"

#include <signal.h>

namespace {

volatile sig_atomic_t raised = 0;
struct sigaction previous;

void Note(int)
{
    raised = 1;
}

}  // namespace

InterruptFlag::InterruptFlag()
{
    raised = 0;
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous);
}

InterruptFlag::~InterruptFlag()
{
    sigaction(SIGINT, &previous, nullptr);
}

bool InterruptFlag::Raised() const
{
    return raised != 0;
}
