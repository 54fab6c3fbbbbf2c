#pragma once

#include <functional>

// Waits `seconds` on the program's clock, as the relay sequences need. Counts on
// across midnight; zero, less, or a value that is not a number returns at once.
// Sleeps in short slices rather than spinning, so a wait costs no processor time.
//
// No handler of the program runs inside the wait and no operator input is taken:
// between the slices it only runs the installed refresh, which keeps the window
// painted and answering the window system, so a desktop never takes the program
// for hung during a sixteen-second relay sequence.
void Pause(float seconds);

namespace qm {

// Run between the slices of every wait; the application installs one that repaints
// the window. None by default; an empty one removes it.
void setPauseRefresh(std::function<void()> refresh);

// True while a Pause waits. A handler of the program that the refresh could still
// reach (a call queued for the event loop) checks it and comes back after the wait.
bool pauseRunning();

} // namespace qm
