#pragma once

#include "common/CircuitLetters.h"
#include "common/WriteOutcome.h"

#include <QString>
#include <functional>

class CommPort;
class RelayPlayer;
class ReplyHandler;

// What the main window's nine hardware buttons do, in the dispatch engine's thread.
// Each writes command text to the serial link; none waits for an answer (the status
// answer reaches ReplyHandler). Every press plays on the relay's one player, so a
// press made while a relay pattern plays waits for its end, and the patterns'
// waits are timer steps: the engine goes on dispatching between them.
class HardwareControls {
public:
    HardwareControls(CommPort& port, ReplyHandler& replies, RelayPlayer& player)
        : port(port), replies(replies), player(player) {}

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
    // "Cmd" (cmdCustomCommand): writes the command text the operator entered,
    // unchanged.
    void customCommand(const QString& command);

private:
    // `first` runs just before the press's first letter is written.
    void play(const QString& button, const CircuitLetters::RelaySequence& steps,
              const std::function<void()>& first = {});

    CommPort& port;
    ReplyHandler& replies;
    RelayPlayer& player;
    WriteReport writeReport;
};
