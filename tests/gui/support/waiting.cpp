// Waiting for the toolkit without sleeping: dispatch events until a condition holds.

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/time.h>

#include "support/gui_test.h"
#include "timeout_scale.h"

namespace guitest {

void ProcessPending()
{
    if (!wxTheApp)
        return;
    wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->Yield(true);
    // Idle processing also deletes the windows that were closed.
    wxTheApp->ProcessIdle();
}

bool YieldUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + wxLongLong(timeoutMs) * lnwtest::kTimeoutScale;
    while (!condition()) {
        if (wxGetLocalTimeMillis() > deadline)
            return false;
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->DispatchTimeout(10);
        ProcessPending();
    }
    return true;
}

}  // namespace guitest
