#pragma once

// Test support, platform file: POSIX pseudo-terminals.

#include <QByteArray>
#include <QString>

// A pseudo-terminal for tests of the serial line: the code under test opens
// devicePath() as its serial port, the test reads and writes the other end and so
// sees the exact bytes on the line. Raw mode: no echo, no line editing.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isValid() const { return master >= 0; }
    QString devicePath() const { return device; }

    // Every byte that arrives within `timeoutMs`; keeps reading while bytes come in
    // closer than `quietMs` to each other.
    QByteArray readAvailable(int timeoutMs = 1000, int quietMs = 100);
    // Reads until `count` bytes have arrived or `timeoutMs` has passed.
    QByteArray readExactly(int count, int timeoutMs = 2000);
    // Sends bytes to the side under test.
    bool send(const QByteArray& bytes);
    // The line settings the side under test put on the line.
    struct LineSettings {
        int baud = 0;
        int dataBits = 0;
        bool parity = false;
        int stopBits = 0;
        bool hardwareFlow = false;
        bool softwareFlow = false;
    };
    LineSettings lineSettings() const;
    // Closes our end, as when the device disappears.
    void close();

private:
    int master = -1;
    QString device;
};
