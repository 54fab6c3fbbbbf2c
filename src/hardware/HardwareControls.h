#pragma once

#include "common/WriteOutcome.h"

#include <QString>
#include <functional>

class CommPort;
class ReplyHandler;

// What the main window's nine hardware buttons do. Each writes command text to the
// serial link; none waits for an answer (the status answer reaches ReplyHandler).
// The relay patterns (common/CircuitLetters.h) wait with Pause, which keeps the
// thread busy.
class HardwareControls {
public:
    HardwareControls(CommPort& port, ReplyHandler& replies) : port(port), replies(replies) {}

    // Told after each button's writes: the button, the letters it wrote and what
    // became of them (the first failure, if any).
    using WriteReport = std::function<void(const QString& button, const QString& letters,
                                           const qm::WriteOutcome& outcome)>;
    void setWriteReport(WriteReport report) { writeReport = std::move(report); }

    // "Test Alarm 'A'", 'B', 'C' (cmdTestAlarm, index 0 to 2): ring pattern a, b or c.
    // Any other index writes nothing.
    void testAlarm(int index);
    // "HW Status" (cmdStatus): asks for the firmware version, to be reported.
    void hardwareStatus();
    // "AUX On" (cmdRelay2On) and "Aux Off" (CmdRelay2Off).
    void auxOn();
    void auxOff();
    // "AUX A" (cmdRelay2Alarm): relay on for 5 seconds, then off three times.
    void auxPatternA();
    // "AUX B" (cmdRelay2Alarm2): on 2 s, off 1 s, on 2 s, then off three times.
    void auxPatternB();
    // "Cmd" (cmdCustomCommand): asks for a command text and writes it unchanged.
    void customCommand();

private:
    // Writes one text and adds it to the press being recorded.
    struct Press {
        QString letters;
        qm::WriteOutcome outcome = qm::WriteOutcome::done();
    };
    void write(Press& press, const QString& text);
    void report(const QString& button, const Press& press) const;

    CommPort& port;
    ReplyHandler& replies;
    WriteReport writeReport;
};
