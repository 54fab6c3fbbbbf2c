#pragma once

#include "WriteOutcome.h"

#include <QString>

// The way out of the program for command letters: the serial link to the alarm
// circuit (CommPort), or a recording line in tests. The scheduler is given one and
// sends every due item's letters through it; it never owns it.
class LetterLine {
public:
    virtual ~LetterLine() = default;

    // Whether a serial port was configured at all. Without one (port 0) nothing is
    // sent, and the scheduler skips relay sequences and their waits.
    virtual bool hasPort() const = 0;
    // Writes one command text to the circuit, unchanged, nothing added, and says
    // whether it was written.
    virtual qm::WriteOutcome send(const QString& text) = 0;

protected:
    LetterLine() = default;
    LetterLine(const LetterLine&) = default;
    LetterLine& operator=(const LetterLine&) = default;
};
