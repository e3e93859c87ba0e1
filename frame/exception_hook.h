#pragma once

#include <wx/app.h>

// The toolkit hands what an event handler throws to the application's
// exception hook (wxApp::OnExceptionInMainLoop), which reports running out of
// memory. Work it runs outside that guard (calls deferred with CallAfter) goes
// through here, so that what it throws reaches the same hook.
template <typename Work>
void RunUnderExceptionHook(Work&& work)
{
    try {
        work();
    } catch (...) {
        if (!wxTheApp || !wxTheApp->OnExceptionInMainLoop())
            throw;
    }
}
