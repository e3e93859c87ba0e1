// The GUI test programs' main: prepares a private environment, creates the
// application and runs every test from inside its event loop.

#include <cstdio>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/html/helpctrl.h>

#include "app/linewright_app.h"
#include "harness_state.h"
#include "support/gui_test.h"

namespace {

void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assert failed in " << func.utf8_str().data() << ": " << cond.utf8_str().data()
        << (msg.empty() ? "" : " - ") << msg.utf8_str().data();
}

// Reading a file with a file list moves the working directory to the list's
// folder; every test starts again in the folder holding data/.
class WorkDirRestorer : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { wxSetWorkingDirectory(guitest::WorkDir()); }
    void OnTestEnd(const testing::TestInfo&) override { wxSetWorkingDirectory(guitest::WorkDir()); }
};

class GuiTestApp : public LinewrightApp {
public:
    bool OnInit() override
    {
        wxSetAssertHandler(FailOnWxAssert);
        // The frames the tests create come and go; the run ends when the tests do.
        SetExitOnFrameDelete(false);
        guitest::detail::InstallLogCapture();
        guitest::detail::InstallDialogGuard();
        LinewrightApp::RegisterHelpFileSystem();
        if (!LinewrightApp::LoadResources({wxGetCwd()})) {
            std::fprintf(stderr, "The XRC resources under %s/data could not be loaded.\n",
                         static_cast<const char*>(guitest::WorkDir().utf8_str()));
            return false;
        }
        CallAfter([this] {
            result = RUN_ALL_TESTS();
            ExitMainLoop();
        });
        return true;
    }

    int OnRun() override
    {
        LinewrightApp::OnRun();
        return result;
    }

    int OnExit() override
    {
        // A failed start-up test may have left the store or the help controller.
        if (Config() || HelpController())
            LinewrightApp::OnExit();
        guitest::detail::RemoveDialogGuard();
        return result;
    }

protected:
    // Only what a test names: a folder the machine happens to hold (an
    // installed copy) must not stand in for a missing one.
    std::vector<wxString> SearchFolders() const override
    {
        std::vector<wxString> folders{wxGetCwd()};
        for (const wxString& folder : guitest::detail::ExtraSearchFolders())
            folders.push_back(folder);
        return folders;
    }

private:
    int result = 1;
};

}  // namespace

int main(int argc, char** argv)
{
    guitest::detail::PrepareEnvironment();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new WorkDirRestorer);
    wxSetAssertHandler(FailOnWxAssert);
    wxApp::SetInstance(new GuiTestApp);
    const int result = wxEntry(argc, argv);
    guitest::detail::RemoveTempFiles();
    guitest::detail::RemoveEnvironment();
    return result;
}
