// libqm-slow-save: a preload library for the save kill test that stretches every
// step of a save into one folder, so that a kill can be aimed inside it. Test
// support; Linux (LD_PRELOAD, /proc/self/fd).
//
//   QM_SLOW_SAVE_DIR  the folder watched (the drive's QUELMARK folder)
//   QM_SLOW_SAVE_MS   how long each step is held (default 400)
//
// A write to a file in the folder is split in two: the first half is written, then
// the step is held, then the rest. fsync, fdatasync, and linkat, rename and renameat
// onto a path in the folder are held before they run. Each held step is announced on
// standard error as "slow save: in <step> <file>" and, once done, "slow save: out
// <step> <file>" ("slow save: out <step> <file> failed" when the call failed, as a
// link onto a file that is there does), so a kill after an "in" line and before its
// "out" line landed inside the save.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

template <typename Function> Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using SyncFn = int (*)(int);
using LinkatFn = int (*)(int, const char*, int, const char*, int);
using RenameFn = int (*)(const char*, const char*);
using RenameatFn = int (*)(int, const char*, int, const char*);

WriteFn realWrite() {
    static const WriteFn fn = real<WriteFn>("write");
    return fn;
}

std::string watchedFolder() {
    const char* dir = std::getenv("QM_SLOW_SAVE_DIR");
    return dir && *dir ? std::string(dir) + "/" : std::string();
}

bool inFolder(const std::string& path) {
    const std::string folder = watchedFolder();
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

std::string pathOfFd(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

void announce(const char* phase, const char* step, const std::string& file) {
    const int saved = errno;
    char line[4300];
    const int n =
        std::snprintf(line, sizeof line, "slow save: %s %s %s\n", phase, step, file.c_str());
    if (n > 0)
        realWrite()(STDERR_FILENO, line, size_t(n) < sizeof line ? size_t(n) : sizeof line - 1);
    errno = saved;
}

void hold() {
    const char* text = std::getenv("QM_SLOW_SAVE_MS");
    const long ms = text ? std::strtol(text, nullptr, 10) : 400;
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// Runs `call` held, announced as <step> on <file>.
template <typename Call> auto held(const char* step, const std::string& file, Call call) {
    announce("in", step, file);
    hold();
    const auto result = call();
    const int saved = errno;
    announce("out", step, result < 0 ? file + " failed" : file);
    errno = saved;
    return result;
}

std::string resolved(int dirfd, const char* path) {
    if (!path)
        return {};
    if (path[0] == '/' || dirfd == AT_FDCWD) {
        if (path[0] == '/')
            return path;
        char cwd[4096];
        return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : std::string(path);
    }
    return pathOfFd(dirfd) + "/" + path;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    if (size < 2 || fd <= STDERR_FILENO || watchedFolder().empty())
        return realWrite()(fd, data, size);
    const std::string file = pathOfFd(fd);
    if (!inFolder(file))
        return realWrite()(fd, data, size);
    const size_t half = size / 2;
    const ssize_t first = realWrite()(fd, data, half);
    if (first != ssize_t(half))
        return first;
    return held("write", file, [&] {
        const ssize_t rest = realWrite()(fd, static_cast<const char*>(data) + half, size - half);
        return rest < 0 ? rest : first + rest;
    });
}

int fsync(int fd) {
    static const SyncFn fn = real<SyncFn>("fsync");
    const std::string file = pathOfFd(fd);
    return inFolder(file) ? held("fsync", file, [&] { return fn(fd); }) : fn(fd);
}

int fdatasync(int fd) {
    static const SyncFn fn = real<SyncFn>("fdatasync");
    const std::string file = pathOfFd(fd);
    return inFolder(file) ? held("fdatasync", file, [&] { return fn(fd); }) : fn(fd);
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
    static const LinkatFn fn = real<LinkatFn>("linkat");
    const std::string target = resolved(newdirfd, newpath);
    const auto call = [&] { return fn(olddirfd, oldpath, newdirfd, newpath, flags); };
    return inFolder(target) ? held("linkat", target, call) : call();
}

int rename(const char* oldpath, const char* newpath) {
    static const RenameFn fn = real<RenameFn>("rename");
    const std::string target = resolved(AT_FDCWD, newpath);
    const auto call = [&] { return fn(oldpath, newpath); };
    return inFolder(target) ? held("rename", target, call) : call();
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) {
    static const RenameatFn fn = real<RenameatFn>("renameat");
    const std::string target = resolved(newdirfd, newpath);
    const auto call = [&] { return fn(olddirfd, oldpath, newdirfd, newpath); };
    return inFolder(target) ? held("renameat", target, call) : call();
}

} // extern "C"
