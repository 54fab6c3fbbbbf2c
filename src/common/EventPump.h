#pragma once

#include <functional>

namespace qm {

// Lets pending window, timer and serial events run, the one place where handlers
// interleave. The program runs Qt's event loop here; a test can put its own events
// in (a second tick, a reply arriving) to prove that handlers tolerate them.
void letEventsRun();

using EventHook = std::function<void()>;
// Replaces what letEventsRun() does; an empty hook brings back Qt's event loop.
void setEventHook(EventHook hook);

class ScopedEventHook {
public:
    explicit ScopedEventHook(EventHook hook) { setEventHook(std::move(hook)); }
    ~ScopedEventHook() { setEventHook({}); }
    ScopedEventHook(const ScopedEventHook&) = delete;
    ScopedEventHook& operator=(const ScopedEventHook&) = delete;
};

} // namespace qm
