/*
 * Turns command letters into what one firmware version does: buzzerSeconds gives buzzer times only
 * for the two known version strings, and meaningOf describes any letter, using statusReply for 'A'
 * and buzzerSeconds for 'd' to 'r'.
 */
#include "CircuitFirmware.h"

#include <cstdio>

namespace {
const std::string FullFirmware = "v03/10/05:OK";   // d to r: 1 to 15 seconds
const std::string TenSecFirmware = "v10/10/04:OK"; // d only: 10 seconds
} // namespace

int CircuitFirmware::buzzerSeconds(char letter) const {
    if (letter < 'd' || letter > 'r')
        return 0;
    if (version == FullFirmware)
        return letter - 'c';
    if (version == TenSecFirmware && letter == 'd')
        return 10;
    return 0;
}

std::string CircuitFirmware::meaningOf(char letter) const {
    switch (letter) {
    case 'A':
        return "status query, answered \"" + statusReply() + "\"";
    case 'B':
        return "aux relay on";
    case 'C':
        return "aux relay off";
    case 'a':
        return "ring pattern A: ##### (on for five seconds)";
    case 'b':
        return "ring pattern B: ##-## (on for two, off for one, on for two)";
    case 'c':
        return "ring pattern C: #-#-# (on / off / on / off / on)";
    default:
        break;
    }
    if (letter >= 'd' && letter <= 'r') {
        const int seconds = buzzerSeconds(letter);
        // Zero means the letter is in range but this version does not take it, as 'e' on the
        // ten-second version.
        if (seconds == 0)
            return "buzzer time letter not supported by firmware " + version + ", ignored";
        return "buzzer on for " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
    }
    return "unknown letter, ignored";
}
