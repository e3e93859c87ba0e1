// A real main frame over a real configuration store.

#include <gtest/gtest.h>
#include <wx/html/helpctrl.h>

#include "app/program_constants.h"
#include "settings/my_file_config.h"
#include "support/gui_test.h"

namespace guitest {

FrameHarness::FrameHarness()
{
    // Removed before the store is built, so that it does not start from what an earlier test
    // saved.
    RemoveUserConfig();
    config.reset(new MyFileConfig(program::ConfigName));
    // Start processing asks first only in the tests of that question.
    config->AskBeforeRewriting = false;
}

FrameHarness::~FrameHarness()
{
    if (frame) {
        EXPECT_TRUE(Close()) << "the frame was not destroyed";
    }
    // Released after the frame, which was given a raw pointer to the store.
    config.reset();
}

wxHtmlHelpController& FrameHarness::Help()
{
    // Create passes whatever help holds at that moment, so a frame opened before the first call
    // here gets a null controller.
    if (!help)
        help.reset(new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr));
    return *help;
}

MyFrame* FrameHarness::Open(const wxArrayString& files)
{
    return Create(wxString(), files, true);
}

MyFrame* FrameHarness::Open(const wxArrayString& files, const wxString& command)
{
    config->LastCommand = command;
    return Open(files);
}

MyFrame* FrameHarness::OpenWithFileList(const wxString& listPath)
{
    return Create(listPath, wxArrayString(), false);
}

MyFrame* FrameHarness::Create(const wxString& listPath, const wxArrayString& files, bool oneByOne)
{
    wxSize size;
    wxPoint position;
    bool maximized = false;
    config->GetMainGeometry(size, position, maximized);
    MyFrame* created = new MyFrame(program::Name, position, size, listPath, files, config.get(),
                                   oneByOne, help.get());
    // From here on the weak reference tracks the frame. An aborted one is neither maximized nor
    // shown here, yet its pointer is still returned.
    frame = created;
    if (!created->ConstructionAborted()) {
        if (maximized)
            created->Maximize();
        created->Show();
    }
    return created;
}

bool FrameHarness::Close()
{
    // wxTEST_DIALOG fails when its expected dialog does not appear, and the guard fails on an
    // unexpected one, so the notice decides which form of closing is used.
    if (frame && frame->ExitNotice().empty()) {
        frame->Close(true);
    } else if (frame) {
        wxTEST_DIALOG(frame->Close(true), ExpectMessageBox(wxID_OK).Describe("the backups kept at exit"));
    }
    return WaitUntilDestroyed();
}

bool FrameHarness::WaitUntilDestroyed(int timeoutMs)
{
    return YieldUntil([this] { return !frame; }, timeoutMs);
}

void FrameHarness::DeleteConfig()
{
    if (frame)
        ADD_FAILURE() << "the store is deleted while the frame still uses it";
    config.reset();
}

// The close box entry calls Close() without force, so unlike with Close(true) the frame may veto
// it.
const FrameCloseWay FrameCloseWays[3] = {
    {"Exit menu item",
     [](MyFrame& frame) {
         wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
         frame.ProcessWindowEvent(exit);
     }},
    {"Exit button", [](MyFrame& frame) { PressButton(frame, wxID_EXIT); }},
    {"close box", [](MyFrame& frame) { frame.Close(); }},
};

}  // namespace guitest
