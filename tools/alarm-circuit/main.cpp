// quellmark-circuit: a stand-in for the alarm circuit on a pseudo-terminal.
// Platform file: POSIX (posix_openpt, termios, poll, signals).
//
//   quellmark-circuit [--firmware TEXT] [--link PATH] [--silent]
//
// Prints the device path of its end of the line on the first line of standard
// output, then one line per command letter received: time, letter, meaning. The
// status query "A" is answered with the firmware version and ".". SIGUSR1 makes it
// stop answering and acting on letters, as a circuit powered off or hung (the line
// stays up, as a USB adaptor's does); SIGUSR2 makes it answer again. --silent starts
// it not answering.

#include "CircuitFirmware.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t answering = 1;

void onStopSignal(int) {
    stopRequested = 1;
}

void onSilenceSignal(int) {
    answering = 0;
}

void onAnswerSignal(int) {
    answering = 1;
}

struct Options {
    std::string firmware = "v03/10/05:OK";
    std::string link;
    bool silent = false;
};

[[noreturn]] void usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--firmware TEXT] [--link PATH] [--silent]\n", program);
    std::exit(2);
}

Options readOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--silent") {
            options.silent = true;
        } else if ((arg == "--firmware" || arg == "--link") && i + 1 < argc) {
            (arg == "--firmware" ? options.firmware : options.link) = argv[++i];
        } else {
            usage(argv[0]);
        }
    }
    return options;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "quellmark-circuit: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

void makeRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
}

std::string timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03d", text, int(ms));
    return full;
}

std::string shown(char letter) {
    const auto code = static_cast<unsigned char>(letter);
    if (code >= 0x20 && code < 0x7f)
        return std::string("'") + letter + "'";
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x", code);
    return text;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, 100);
            continue;
        }
        if (n <= 0)
            return;
        done += std::size_t(n);
    }
}

} // namespace

int main(int argc, char** argv) {
    const Options options = readOptions(argc, argv);
    const CircuitFirmware firmware(options.firmware);

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        fail("cannot open a pseudo-terminal");
    const char* slaveName = ptsname(master);
    if (!slaveName)
        fail("ptsname");
    const std::string device = slaveName;
    // Holding our own handle on the program's end keeps the line up while the
    // program is not connected, so the program may come and go.
    const int keepSlave = open(device.c_str(), O_RDWR | O_NOCTTY);
    if (keepSlave < 0)
        fail("cannot open the pseudo-terminal's device");
    makeRaw(keepSlave);
    makeRaw(master);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    if (!options.link.empty()) {
        unlink(options.link.c_str());
        if (symlink(device.c_str(), options.link.c_str()) != 0)
            fail("cannot make the link");
    }

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = onSilenceSignal;
    sigaction(SIGUSR1, &action, nullptr);
    action.sa_handler = onAnswerSignal;
    sigaction(SIGUSR2, &action, nullptr);
    if (options.silent)
        answering = 0;
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("%s\n", device.c_str());
    std::printf("%s  circuit ready, firmware %s\n", timestamp().c_str(), options.firmware.c_str());
    bool answered = answering;
    if (!answered)
        std::printf("%s  circuit stops answering\n", timestamp().c_str());
    std::fflush(stdout);

    while (!stopRequested) {
        if (answered != bool(answering)) {
            answered = answering;
            std::printf("%s  %s\n", timestamp().c_str(),
                        answered ? "circuit answers again" : "circuit stops answering");
            std::fflush(stdout);
        }
        pollfd in{master, POLLIN, 0};
        const int ready = poll(&in, 1, 200);
        if (ready <= 0 || !(in.revents & POLLIN))
            continue;
        char received[256];
        const ssize_t count = read(master, received, sizeof received);
        if (count <= 0)
            continue;
        for (ssize_t i = 0; i < count; ++i) {
            const char letter = received[i];
            if (letter == 'A' && answered)
                writeAll(master, firmware.statusReply());
            std::printf("%s  %s  %s\n", timestamp().c_str(), shown(letter).c_str(),
                        answered ? firmware.meaningOf(letter).c_str() : "ignored: not answering");
            std::fflush(stdout);
        }
    }

    if (!options.link.empty()) {
        char target[4096];
        const ssize_t length = readlink(options.link.c_str(), target, sizeof target - 1);
        if (length > 0 && device == std::string(target, std::size_t(length)))
            unlink(options.link.c_str());
    }
    close(keepSlave);
    close(master);
    return 0;
}
