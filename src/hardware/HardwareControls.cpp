#include "HardwareControls.h"

#include "common/CircuitLetters.h"
#include "common/Presenter.h"
#include "hardware/CommPort.h"
#include "hardware/ReplyHandler.h"

using namespace CircuitLetters;

void HardwareControls::testAlarm(int index) {
    if (index == 0)
        port.Output(RingA);
    if (index == 1)
        port.Output(RingB);
    if (index == 2)
        port.Output(RingC);
}

void HardwareControls::hardwareStatus() {
    replies.StatusRequested = true;
    port.Output(StatusQuery);
}

void HardwareControls::auxOn() {
    port.Output(RelayOn);
}

void HardwareControls::auxOff() {
    port.Output(RelayOff);
}

void HardwareControls::auxPatternA() {
    playRelaySequence(stepsOf(PatternA, Player::Button),
                      [this](const QString& letter) { port.Output(letter); });
}

void HardwareControls::auxPatternB() {
    playRelaySequence(stepsOf(PatternB, Player::Button),
                      [this](const QString& letter) { port.Output(letter); });
}

void HardwareControls::customCommand() {
    const QString command = qm::presenter().inputBox(QStringLiteral("Custom Command Letter"),
                                                     QStringLiteral("Enter Custom Command Letter"));
    port.Output(command);
}
