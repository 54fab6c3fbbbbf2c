#include "WindowRefresh.h"

#include "common/Pause.h"

#include <QCoreApplication>
#include <QEventLoop>

void installWindowRefresh() {
    qm::setPauseRefresh([] {
        // Input stays queued for after the wait; timers and socket notifiers do not
        // fire, so no tick, minute timer or serial read starts inside it. Calls
        // queued for the program check qm::pauseRunning() and come back later.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers);
    });
}

void removeWindowRefresh() {
    qm::setPauseRefresh({});
}
