#pragma once

#include <time.h>

#include <string>
#include <vector>

#include <wx/arrstr.h>

class MyFrame;
class MyFileConfig;
class wxWindow;

// Starts the toolkit without an application object of the program's own and
// loads the program's resources from data/ under the working directory.
bool StartToolkit(int& argc, char** argv);
void StopToolkit();

// The real main window on `files`, shown, with every pending event handled.
MyFrame* ShowFrame(const wxArrayString& files, MyFileConfig& config);

// Handles pending events, repaints included, until the toolkit is idle.
void SettleEvents();
// Paints what waits to be painted in `window`, then handles what follows.
void Repaint(wxWindow* window);
// Types `text` into the command line one character at a time, each
// keystroke timed until the current page is repainted: seconds each.
std::vector<double> TimeKeystrokes(MyFrame* frame, const char* text);

double SecondsSince(double start);
// The time of `clock` (a thread's CPU clock, say) in seconds.
double ClockSeconds(clockid_t clock);
double Now();
long PeakResidentKiB();
double Median(std::vector<double> values);
