// The lateness floor of this machine: a plain program that sleeps to a moment of
// the real clock and writes one letter to a serial line, with nothing else to do.
// The benchmark runs it beside the program, sleeping to the same due minute, so the
// program's lateness can be read against what the machine itself takes to wake a
// sleeper and carry a byte to the circuit under the same conditions.
//
//   lateness_floor <device> <letter> <epoch ms>
//
// Prints the real clock's epoch microseconds at which the write returned. POSIX.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4 || std::strlen(argv[2]) != 1) {
        std::fprintf(stderr, "usage: %s <device> <letter> <epoch ms>\n", argv[0]);
        return 2;
    }
    const int line = open(argv[1], O_WRONLY | O_NOCTTY);
    if (line < 0) {
        std::fprintf(stderr, "lateness_floor: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    termios raw{};
    if (tcgetattr(line, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(line, TCSANOW, &raw);
    }
    const long long due = std::atoll(argv[3]);
    const timespec at{time_t(due / 1000), long(due % 1000) * 1000000L};
    while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
    if (write(line, argv[2], 1) != 1) {
        std::fprintf(stderr, "lateness_floor: write: %s\n", std::strerror(errno));
        return 1;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%lld\n", (long long)now.tv_sec * 1000000LL + now.tv_nsec / 1000);
    close(line);
    return 0;
}
