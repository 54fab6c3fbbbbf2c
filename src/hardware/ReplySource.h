#pragma once

#include <QString>

// Where the reply handler reads received text from: the serial link in the program,
// fed text in tests.
class ReplySource {
public:
    virtual ~ReplySource() = default;
    // Number of received characters not yet read.
    virtual int InBufferCount() = 0;
    // Every waiting character, taken out of the receive buffer.
    virtual QString Input() = 0;
};
