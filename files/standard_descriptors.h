#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later gets one of them and receives what is
// meant for standard output or error. Call first thing in main.
void OpenStandardDescriptors();

// Whether descriptor `fd` (0, 1 or 2) was closed when OpenStandardDescriptors
// ran: what is written to it now goes nowhere.
bool StandardDescriptorWasClosed(int fd);
