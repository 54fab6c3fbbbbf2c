#pragma once

#include <QString>
#include <utility>

namespace qm {

// What became of one command text handed to the serial line: written, or not
// written and why, in words for the log ("serial device lost").
struct WriteOutcome {
    bool written = false;
    QString reason; // empty when written

    static WriteOutcome done() { return {true, {}}; }
    static WriteOutcome notWritten(QString why) { return {false, std::move(why)}; }
};

} // namespace qm
