#include "core/platform/limitedprocess.h"

#include "core/platform/nativesockets.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

int64_t limitedProcessNow() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool setProcessLimit(pid_t pid, int resource, rlim_t soft, rlim_t hard) {
    struct rlimit limit;
    limit.rlim_cur = soft;
    limit.rlim_max = hard;
    return prlimit(pid, __rlimit_resource(resource), &limit, nullptr) == 0;
}

// The peaks of the process's memory so far (VmHWM, VmPeak), kept when
// larger than those read before.
void readPeaks(pid_t pid, ProcessRun& run) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    FILE* status = fopen(path, "r");
    if (!status)
        return;
    char line[256];
    while (fgets(line, sizeof line, status)) {
        long long kib = 0;
        if (sscanf(line, "VmHWM: %lld kB", &kib) == 1 && kib * 1024 > run.peakResidentBytes)
            run.peakResidentBytes = kib * 1024;
        else if (sscanf(line, "VmPeak: %lld kB", &kib) == 1 && kib * 1024 > run.peakAddressSpaceBytes)
            run.peakAddressSpaceBytes = kib * 1024;
    }
    fclose(status);
}

// This process's environment with the settings given in place of those of
// the same names. The array points into both.
char** mergedEnvironment(const char* const* settings) {
    size_t own = 0;
    while (environ && environ[own])
        ++own;
    size_t given = 0;
    while (settings && settings[given])
        ++given;
    char** merged = static_cast<char**>(calloc(own + given + 1, sizeof(char*)));
    if (!merged)
        return nullptr;
    size_t count = 0;
    for (size_t i = 0; i < own; ++i) {
        bool replaced = false;
        for (size_t j = 0; j < given && !replaced; ++j) {
            const char* equals = strchr(settings[j], '=');
            size_t name = equals ? size_t(equals - settings[j]) + 1 : strlen(settings[j]);
            replaced = strncmp(environ[i], settings[j], name) == 0;
        }
        if (!replaced)
            merged[count++] = environ[i];
    }
    for (size_t j = 0; j < given; ++j)
        merged[count++] = const_cast<char*>(settings[j]);
    return merged;
}

}  // namespace

ProcessRun runLimitedProcess(const char* const* arguments, const char* const* environment, const void* input,
                             size_t inputLength, ProcessOutput output, void* context, const ProcessLimits& limits) {
    ProcessRun run;
    // Sockets, not pipes: a write to a process that has ended must not
    // raise SIGPIPE here (MSG_NOSIGNAL). Under Wine a plain send is
    // Winsock's (nativesockets.h).
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, toChild) != 0 ||
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fromChild) != 0) {
        run.error = errno;
        int made[] = {toChild[0], toChild[1], fromChild[0], fromChild[1]};
        for (int fd : made)
            if (fd >= 0)
                close(fd);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[1], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char** merged = mergedEnvironment(environment);
    pid_t pid = -1;
    int spawned = merged ? posix_spawn(&pid, arguments[0], &actions, &attributes, const_cast<char* const*>(arguments),
                                       merged)
                         : ENOMEM;
    free(merged);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(toChild[1]);
    close(fromChild[1]);
    if (spawned != 0) {
        run.error = spawned;
        close(toChild[0]);
        close(fromChild[0]);
        return run;
    }
    run.started = true;
    // Bounded before it reads a byte of its input.
    rlim_t cpu = rlim_t(limits.cpuSeconds);
    bool bounded = setProcessLimit(pid, RLIMIT_AS, rlim_t(limits.addressSpaceBytes), rlim_t(limits.addressSpaceBytes)) &&
                   setProcessLimit(pid, RLIMIT_CPU, cpu, cpu + 1) && setProcessLimit(pid, RLIMIT_CORE, 0, 0);
    int64_t deadline = limitedProcessNow() + limits.wallMilliseconds;
    const char* pending = static_cast<const char*>(input);
    size_t left = inputLength;
    int writeEnd = toChild[0];
    int readEnd = fromChild[0];
    if (left == 0) {
        close(writeEnd);
        writeEnd = -1;
    }
    if (!bounded) {
        kill(pid, SIGKILL);
        run.error = errno;
        run.started = false;
    }
    char block[65536];
    while (bounded && readEnd >= 0) {
        int64_t wait = deadline - limitedProcessNow();
        if (wait <= 0) {
            run.overWallClock = true;
            kill(pid, SIGKILL);
            break;
        }
        struct pollfd watched[2];
        nfds_t count = 0;
        watched[count++] = {readEnd, POLLIN, 0};
        if (writeEnd >= 0)
            watched[count++] = {writeEnd, POLLOUT, 0};
        readPeaks(pid, run);
        int ready = poll(watched, count, int(wait > 100 ? 100 : wait));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        if (writeEnd >= 0 && watched[1].revents) {
            ssize_t put = native::send(writeEnd, pending, left > sizeof block ? sizeof block : left,
                                       MSG_DONTWAIT | MSG_NOSIGNAL);
            if (put > 0) {
                pending += put;
                left -= size_t(put);
            }
            if (put < 0 && errno != EAGAIN && errno != EINTR)
                left = 0;
            if (left == 0) {
                close(writeEnd);
                writeEnd = -1;
            }
        }
        if (watched[0].revents) {
            ssize_t got = read(readEnd, block, sizeof block);
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (got <= 0)
                break;
            if (!output(context, block, size_t(got))) {
                run.outputRefused = true;
                kill(pid, SIGKILL);
                break;
            }
        }
    }
    if (writeEnd >= 0)
        close(writeEnd);
    close(readEnd);
    // Ended, or killed: it ends at once.
    int status = 0;
    struct rusage used;
    memset(&used, 0, sizeof used);
    pid_t waited;
    do
        waited = wait4(pid, &status, 0, &used);
    while (waited < 0 && errno == EINTR);
    if (waited == pid) {
        run.exited = WIFEXITED(status);
        run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        run.cpuMicroseconds = (int64_t(used.ru_utime.tv_sec) + used.ru_stime.tv_sec) * 1000000 +
                              used.ru_utime.tv_usec + used.ru_stime.tv_usec;
    }
    return run;
}

}  // namespace platform
