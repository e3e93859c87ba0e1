#include <cstdio>
#include <string>
#include <vector>

#include "app/launch_arguments.h"
#include "app/linewright_app.h"
#include "files/open_file_limit.h"
#include "files/standard_descriptors.h"

wxIMPLEMENT_APP_NO_MAIN(LinewrightApp);

namespace {

// A failed check of the toolkit's is written to standard error; it never
// stops the program (the toolkit's own handler offers to, losing the
// window's state and the command).
void LogToolkitCheck(const wxString& file, int line, const wxString& function, const wxString& condition,
                     const wxString& message)
{
    std::fprintf(stderr, "linewright: toolkit check failed at %s:%d in %s(): %s%s%s\n",
                 file.utf8_string().c_str(), line, function.utf8_string().c_str(),
                 condition.utf8_string().c_str(), message.empty() ? "" : ": ", message.utf8_string().c_str());
}

}  // namespace

// --help, --version and a refused command line answer before the toolkit
// starts, so they work without a graphical session; everything else goes to
// the application.
int main(int argc, char** argv)
{
    OpenStandardDescriptors();
    RaiseOpenFileLimit();
    const LaunchArguments arguments =
        ParseLaunchArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (arguments.action == LaunchArguments::Action::ShowHelp) {
        std::fputs(LaunchUsage().c_str(), stdout);
        return 0;
    }
    if (arguments.action == LaunchArguments::Action::ShowVersion) {
        std::fputs(LaunchVersion().c_str(), stdout);
        return 0;
    }
    if (arguments.action == LaunchArguments::Action::Refuse) {
        std::fprintf(stderr, "linewright: %s (see linewright --help)\n", arguments.problem.c_str());
        return kUsageExitStatus;
    }
    wxSetAssertHandler(LogToolkitCheck);
    const int status = wxEntry(argc, argv);
    return status == -1 ? LinewrightApp::NotStartedStatus() : status;
}
