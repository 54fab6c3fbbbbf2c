#pragma once

// Lets the program's waits (Pause) keep the window painted and answering the window
// system: between the slices of a wait it handles repaints and window-system events,
// and no operator input, no timer, no serial notification.
void installWindowRefresh();
void removeWindowRefresh();
