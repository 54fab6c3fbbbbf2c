#pragma once

#include <string>

// How a firmware version of the alarm circuit understands the command letters.
class CircuitFirmware {
public:
    explicit CircuitFirmware(std::string version) : version(std::move(version)) {}

    // The answer to the status query "A": the version reply ended by ".".
    std::string statusReply() const { return version + "."; }

    // What the circuit does with `letter`, in words.
    std::string meaningOf(char letter) const;

    // How long the buzzer sounds for a letter of "d" to "r", or 0 where this firmware
    // does not take the letter.
    int buzzerSeconds(char letter) const;

private:
    std::string version;
};
