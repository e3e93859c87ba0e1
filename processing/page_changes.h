#pragma once

class wxNotebook;

// Page changes made by the program itself are not the user's: while one of
// these lives, page-changed notifications are ignored and whoever changes the
// page loads its example.
class PageEventsOff {
public:
    explicit PageEventsOff(bool& enabled) : enabled(enabled), saved(enabled) { enabled = false; }
    ~PageEventsOff() { enabled = saved; }
    PageEventsOff(const PageEventsOff&) = delete;
    PageEventsOff& operator=(const PageEventsOff&) = delete;

private:
    bool& enabled;
    bool saved;
};

// After a fresh set of pages: the page after the first becomes current when
// there is one (the first is current already).
void SelectPageAfterFirst(wxNotebook& notebook);
