/*
 * Gives a wxHtmlHelpController a settings file separate from the program's own.
 * MakeHelpViewerConfig opens that file and hands ownership to the caller; SetUpHelpViewer writes a
 * first window size into it where none is stored, then attaches it. The controller keeps a plain
 * pointer to the configuration, which must therefore outlive it.
 */
#include "app/help_viewer.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/html/helpctrl.h>

#include "app/program_constants.h"
#include "settings/my_file_config.h"

namespace {

const char* const HelpViewerConfigName = "lnwright-help";
const char* const Root = "/HelpViewer";
const wxSize FirstSize(1000, 720);

}  // namespace

std::unique_ptr<wxFileConfig> MakeHelpViewerConfig()
{
    const wxString path = MyFileConfig::LocalFilePath(HelpViewerConfigName);
    return std::make_unique<wxFileConfig>(HelpViewerConfigName, wxEmptyString, path, wxEmptyString,
                                          wxCONFIG_USE_LOCAL_FILE);
}

void SetUpHelpViewer(wxHtmlHelpController& controller, wxFileConfig& config)
{
    // The viewer reads its size from these keys when it opens (wx's own
    // default, 700x480, wraps the manual's tables).
    const wxString width = wxString(Root) + "/hcW";
    const wxString height = wxString(Root) + "/hcH";
    // One missing key is enough to write both sizes and the sash position anew.
    if (!config.HasEntry(width) || !config.HasEntry(height)) {
        const wxRect screen = wxDisplay(0u).GetClientArea();
        // The smaller value wins: a client area 800 wide stores 800, one 1920 wide stores 1000.
        config.Write(width, std::min(FirstSize.GetWidth(), screen.GetWidth()));
        config.Write(height, std::min(FirstSize.GetHeight(), screen.GetHeight()));
        config.Write(wxString(Root) + "/hcSashPos", 260);
    }
    controller.UseConfig(&config, Root);
    controller.SetTitleFormat(wxString(program::Name) + " manual: %s");
}
