/*
 * Flattens a relay pattern into the one step list a player runs, taking each row's button or
 * schedule column.
 */
#include "CircuitLetters.h"

namespace CircuitLetters {

RelaySequence stepsOf(const RelayPattern& pattern, Player player) {
    RelaySequence sequence;
    for (const PatternStep& step : pattern)
        sequence.append(player == Player::Button ? step.byButton : step.bySchedule);
    return sequence;
}

} // namespace CircuitLetters
