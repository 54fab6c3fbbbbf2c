#include "CircuitLetters.h"

#include "common/EventPump.h"
#include "common/Pause.h"

namespace CircuitLetters {

RelaySequence stepsOf(const RelayPattern& pattern, Player player) {
    RelaySequence sequence;
    for (const PatternStep& step : pattern)
        sequence.append(player == Player::Button ? step.byButton : step.bySchedule);
    return sequence;
}

void playRelaySequence(const RelaySequence& sequence,
                       const std::function<void(const QString&)>& send) {
    for (const RelayStep& step : sequence) {
        switch (step.kind) {
        case RelayStep::Kind::Send:
            send(step.letter);
            break;
        case RelayStep::Kind::Wait:
            Pause(step.seconds);
            break;
        case RelayStep::Kind::LetEventsRun:
            qm::letEventsRun();
            break;
        }
    }
}

} // namespace CircuitLetters
