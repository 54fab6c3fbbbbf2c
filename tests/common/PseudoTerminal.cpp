// Test support, platform file: POSIX pseudo-terminals.
#include "PseudoTerminal.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

// Opens the master side without making it the controlling terminal. On any failure below, master
// stays or becomes -1, so isValid() is false and every read, send and lineSettings returns at
// once.
PseudoTerminal::PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return;
    // grantpt and unlockpt must both succeed before the code under test can open the slave path
    // from ptsname.
    if (grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master)) {
        close();
        return;
    }
    device = QString::fromLocal8Bit(ptsname(master));
    termios tio{};
    if (tcgetattr(master, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(master, TCSANOW, &tio);
    }
    // Non-blocking, so a read after poll can never stall the test; a read that gets nothing ends
    // the loop.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    close();
}

void PseudoTerminal::close() {
    if (master >= 0)
        ::close(master);
    master = -1;
}

namespace {
// Waits up to `ms` for `fd` to become readable.
bool waitReadable(int fd, int ms) {
    pollfd in{fd, POLLIN, 0};
    return poll(&in, 1, ms) > 0 && (in.revents & POLLIN);
}
} // namespace

QByteArray PseudoTerminal::readAvailable(int timeoutMs, int quietMs) {
    QByteArray result;
    if (master < 0)
        return result;
    QElapsedTimer elapsed;
    elapsed.start();
    int wait = timeoutMs;
    // With 1000 and 100, the first wait lasts up to 1000 ms. After each chunk, the wait is the
    // smaller of 100 and the time left, so reading stops after 100 ms of quiet or once 1000 ms
    // have passed.
    while (wait > 0 && waitReadable(master, wait)) {
        char chunk[256];
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n <= 0)
            break;
        result.append(chunk, n);
        // Once elapsed passes timeoutMs, wait drops to zero or below and the loop ends without
        // another poll.
        wait = int(qMin<qint64>(quietMs, timeoutMs - elapsed.elapsed()));
    }
    return result;
}

QByteArray PseudoTerminal::readExactly(int count, int timeoutMs) {
    QByteArray result;
    if (master < 0)
        return result;
    QElapsedTimer elapsed;
    elapsed.start();
    while (result.size() < count) {
        const qint64 left = timeoutMs - elapsed.elapsed();
        if (left <= 0 || !waitReadable(master, int(left)))
            break;
        char chunk[256];
        // Asks for no more than the bytes still missing, so any bytes past count stay on the line
        // for the next read.
        const ssize_t n =
            ::read(master, chunk, size_t(qMin<qsizetype>(count - result.size(), 256)));
        if (n <= 0)
            break;
        result.append(chunk, n);
    }
    return result;
}

bool PseudoTerminal::send(const QByteArray& bytes) {
    if (master < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
        // The non-blocking master gives EAGAIN while its buffer is full; the write is retried at
        // once until the other side reads.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // A zero-byte or failing write returns false; bytes already written stay sent.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

PseudoTerminal::LineSettings PseudoTerminal::lineSettings() const {
    LineSettings settings;
    termios tio{};
    if (master < 0 || tcgetattr(master, &tio) != 0)
        return settings;
    // Only these four speeds are recognised; any other gives baud -1.
    switch (cfgetospeed(&tio)) {
    case B1200:
        settings.baud = 1200;
        break;
    case B2400:
        settings.baud = 2400;
        break;
    case B9600:
        settings.baud = 9600;
        break;
    case B38400:
        settings.baud = 38400;
        break;
    default:
        settings.baud = -1;
    }
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        settings.dataBits = 5;
        break;
    case CS6:
        settings.dataBits = 6;
        break;
    case CS7:
        settings.dataBits = 7;
        break;
    default:
        // Any size other than CS5, CS6 or CS7 is read as 8 data bits.
        settings.dataBits = 8;
    }
    settings.parity = (tio.c_cflag & PARENB) != 0;
    settings.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    settings.hardwareFlow = (tio.c_cflag & CRTSCTS) != 0;
    // Either XON or XOFF alone counts as software flow control.
    settings.softwareFlow = (tio.c_iflag & (IXON | IXOFF)) != 0;
    return settings;
}
