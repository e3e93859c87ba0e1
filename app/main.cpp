#include <cstdio>
#include <string>
#include <vector>

#include "app/launch_arguments.h"
#include "app/linewright_app.h"
#include "files/standard_descriptors.h"

wxIMPLEMENT_APP_NO_MAIN(LinewrightApp);

// --help and --version answer before the toolkit starts, so they work
// without a graphical session; everything else goes to the application.
int main(int argc, char** argv)
{
    OpenStandardDescriptors();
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
    return wxEntry(argc, argv);
}
