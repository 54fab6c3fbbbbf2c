#pragma once

// Waits `seconds` on the program's clock without letting events run, as the relay
// sequences need. Counts on across midnight; zero, less, or a value that is not a
// number returns at once. Sleeps in short slices rather than spinning, so a wait
// costs no processor time.
void Pause(float seconds);
