#include "HardwareControls.h"

#include "common/CircuitLetters.h"
#include "common/RelayPlayer.h"
#include "hardware/CommPort.h"
#include "hardware/ReplyHandler.h"

#include <memory>

using namespace CircuitLetters;

namespace {
// The letters one press wrote and what became of them.
struct Press {
    QString letters;
    qm::WriteOutcome outcome = qm::WriteOutcome::done();
};

RelaySequence sendAll(const QString& text) {
    return {RelayStep{RelayStep::Kind::Send, text, 0}};
}
} // namespace

// Plays the press's steps in its turn, then tells what they wrote.
void HardwareControls::play(const QString& button, const RelaySequence& steps,
                            const std::function<void()>& first) {
    const auto written = std::make_shared<Press>();
    player.play(
        steps,
        [this, written, first](const QString& text) {
            if (first && written->letters.isEmpty())
                first();
            const qm::WriteOutcome outcome = port.Output(text);
            written->letters += text;
            if (written->outcome.written && !outcome.written)
                written->outcome = outcome;
        },
        [this, button, written] {
            if (writeReport)
                writeReport(button, written->letters, written->outcome);
        });
}

void HardwareControls::testAlarm(int index) {
    static const QString rings[] = {RingA, RingB, RingC};
    if (index < 0 || index > 2)
        return;
    play(QStringLiteral("Test Alarm '%1'").arg(QChar(u'A' + index)), sendAll(rings[index]));
}

void HardwareControls::hardwareStatus() {
    // The request is set as the query goes out, so the reply to an earlier query
    // still in the line is not taken for this one's.
    play(QStringLiteral("HW Status"), sendAll(StatusQuery),
         [this] { replies.StatusRequested = true; });
}

void HardwareControls::auxOn() {
    play(QStringLiteral("AUX On"), sendAll(RelayOn));
}

void HardwareControls::auxOff() {
    play(QStringLiteral("Aux Off"), sendAll(RelayOff));
}

void HardwareControls::auxPatternA() {
    play(QStringLiteral("AUX A"), stepsOf(PatternA, Player::Button));
}

void HardwareControls::auxPatternB() {
    play(QStringLiteral("AUX B"), stepsOf(PatternB, Player::Button));
}

void HardwareControls::customCommand(const QString& command) {
    play(QStringLiteral("Cmd"), sendAll(command));
}
