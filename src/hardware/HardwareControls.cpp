#include "HardwareControls.h"

#include "common/CircuitLetters.h"
#include "common/Presenter.h"
#include "hardware/CommPort.h"
#include "hardware/ReplyHandler.h"

using namespace CircuitLetters;

void HardwareControls::write(Press& press, const QString& text) {
    const qm::WriteOutcome outcome = port.Output(text);
    press.letters += text;
    if (press.outcome.written && !outcome.written)
        press.outcome = outcome;
}

void HardwareControls::report(const QString& button, const Press& press) const {
    if (writeReport)
        writeReport(button, press.letters, press.outcome);
}

void HardwareControls::testAlarm(int index) {
    static const QString rings[] = {RingA, RingB, RingC};
    if (index < 0 || index > 2)
        return;
    Press press;
    write(press, rings[index]);
    report(QStringLiteral("Test Alarm '%1'").arg(QChar(u'A' + index)), press);
}

void HardwareControls::hardwareStatus() {
    replies.StatusRequested = true;
    Press press;
    write(press, StatusQuery);
    report(QStringLiteral("HW Status"), press);
}

void HardwareControls::auxOn() {
    Press press;
    write(press, RelayOn);
    report(QStringLiteral("AUX On"), press);
}

void HardwareControls::auxOff() {
    Press press;
    write(press, RelayOff);
    report(QStringLiteral("Aux Off"), press);
}

void HardwareControls::auxPatternA() {
    Press press;
    playRelaySequence(stepsOf(PatternA, Player::Button),
                      [&](const QString& letter) { write(press, letter); });
    report(QStringLiteral("AUX A"), press);
}

void HardwareControls::auxPatternB() {
    Press press;
    playRelaySequence(stepsOf(PatternB, Player::Button),
                      [&](const QString& letter) { write(press, letter); });
    report(QStringLiteral("AUX B"), press);
}

void HardwareControls::customCommand() {
    const QString command = qm::presenter().inputBox(QStringLiteral("Custom Command Letter"),
                                                     QStringLiteral("Enter Custom Command Letter"));
    Press press;
    write(press, command);
    report(QStringLiteral("Cmd"), press);
}
