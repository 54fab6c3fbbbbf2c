/*
 * Sends letEventsRun() to the installed hook when one is set, otherwise to Qt's processEvents().
 */
#include "EventPump.h"

#include <QCoreApplication>

namespace qm {

namespace {
EventHook& hook() {
    static EventHook installed;
    return installed;
}
} // namespace

void letEventsRun() {
    if (hook())
        hook()();
    else
        QCoreApplication::processEvents();
}

void setEventHook(EventHook replacement) {
    hook() = std::move(replacement);
}

} // namespace qm
