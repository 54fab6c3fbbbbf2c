#include "HardwareControls.h"

#include "common/EventPump.h"
#include "common/Presenter.h"
#include "hardware/CommPort.h"
#include "hardware/ReplyHandler.h"
#include "scheduler/Pause.h"

namespace {
const QString RelayOn = QStringLiteral("B");
const QString RelayOff = QStringLiteral("C");
} // namespace

void HardwareControls::testAlarm(int index) {
    if (index == 0)
        port.Output(QStringLiteral("a"));
    if (index == 1)
        port.Output(QStringLiteral("b"));
    if (index == 2)
        port.Output(QStringLiteral("c"));
}

void HardwareControls::hardwareStatus() {
    replies.StatusRequested = true;
    port.Output(QStringLiteral("A"));
}

void HardwareControls::auxOn() {
    port.Output(RelayOn);
}

void HardwareControls::auxOff() {
    port.Output(RelayOff);
}

void HardwareControls::auxPatternA() {
    port.Output(RelayOn);
    Pause(5);
    port.Output(RelayOff);
    Pause(2);
    port.Output(RelayOff);
    qm::letEventsRun();
    port.Output(RelayOff);
}

void HardwareControls::auxPatternB() {
    port.Output(RelayOn);
    Pause(2);
    port.Output(RelayOff);
    Pause(1);
    port.Output(RelayOn);
    Pause(2);
    port.Output(RelayOff);
    Pause(2);
    port.Output(RelayOff);
    qm::letEventsRun();
    port.Output(RelayOff);
}

void HardwareControls::customCommand() {
    const QString command = qm::presenter().inputBox(QStringLiteral("Custom Command Letter"),
                                                     QStringLiteral("Enter Custom Command Letter"));
    port.Output(command);
}
