#pragma once

#include <cstddef>

// Keeps a read of a mapped file that another process has shrunk from ending
// the program with SIGBUS: the pages past the file's new end read as NUL
// bytes instead. A process-wide SIGBUS handler, installed with the first
// guarded mapping, looks the faulting address up among the guarded ranges;
// a fault anywhere else goes on to the handler that was there before (or
// the default action, which ends the program as before).
namespace ShrinkGuard {

// Guards the mapping [start, start + length). Returns a ticket for Unguard,
// or -1 when all kGuards places are taken (the mapping then stays unguarded).
int Guard(const void* start, std::size_t length);

// Stops guarding; call before the mapping is unmapped.
void Unguard(int ticket);

// Mappings guarded at once; the preview maps a file or two at a time.
constexpr int kGuards = 64;

}  // namespace ShrinkGuard
