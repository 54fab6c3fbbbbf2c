// libqm-held-write: a preload library that makes a folder behave like a network
// drive that has stopped answering: while a gate file exists, every write into the
// folder waits until the gate is removed. The test decides when the drive stalls
// and for how long; writes elsewhere (the history, the journal) run as usual. Test
// support; Linux (LD_PRELOAD, /proc/self/fd).
//
//   QM_HELD_WRITE_DIR   the folder watched (the drive's QUELMARK folder)
//   QM_HELD_WRITE_GATE  the gate file: writes into the folder wait while it exists
//
// Each held write is announced on standard error as "held write: in <file>" and,
// once it has run, "held write: out <file>".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);
using WritevFn = ssize_t (*)(int, const iovec*, int);

WriteFn realWrite() {
    static const auto fn = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
    return fn;
}

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool gateOpen() {
    const std::string gate = setting("QM_HELD_WRITE_GATE");
    struct stat info {};
    return gate.empty() || stat(gate.c_str(), &info) != 0;
}

// The file behind a descriptor, if it lies in the watched folder (a file made with
// O_TMPFILE reads as "<folder>/#<inode> (deleted)", and counts).
std::string watchedFile(int fd) {
    if (fd <= STDERR_FILENO)
        return {};
    const std::string dir = setting("QM_HELD_WRITE_DIR");
    if (dir.empty())
        return {};
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    const std::string file = n > 0 ? std::string(target, size_t(n)) : std::string();
    return file.compare(0, dir.size() + 1, dir + "/") == 0 ? file : std::string();
}

void announce(const char* phase, const std::string& file) {
    char line[4200];
    const int n = std::snprintf(line, sizeof line, "held write: %s %s\n", phase, file.c_str());
    if (n > 0)
        realWrite()(STDERR_FILENO, line, size_t(n) < sizeof line ? size_t(n) : sizeof line - 1);
}

// Waits while the gate is shut, if the descriptor writes into the folder; then runs
// the write.
template <typename Call> ssize_t heldIfWatched(int fd, Call call) {
    const int saved = errno;
    const std::string file = gateOpen() ? std::string() : watchedFile(fd);
    errno = saved;
    if (file.empty())
        return call();
    announce("in", file);
    while (!gateOpen()) {
        timespec step{0, 50 * 1000000L};
        nanosleep(&step, nullptr);
    }
    errno = saved;
    const ssize_t result = call();
    const int afterCall = errno;
    announce("out", file);
    errno = afterCall;
    return result;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    return heldIfWatched(fd, [&] { return realWrite()(fd, data, size); });
}

ssize_t writev(int fd, const iovec* parts, int count) {
    static const auto fn = reinterpret_cast<WritevFn>(dlsym(RTLD_NEXT, "writev"));
    return heldIfWatched(fd, [&] { return fn(fd, parts, count); });
}

} // extern "C"
