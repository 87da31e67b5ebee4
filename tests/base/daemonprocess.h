#pragma once
// Real peers that tests start in the background with system(): waiting for
// the pid file a daemon writes once its sockets are bound, and stopping it.

#include <signal.h>
#include <stdio.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

// The daemon's pid once its pid file names a live process (0 if it never
// does); `settle` microseconds more let it finish starting.
inline pid_t waitForPidFile(const std::string& pidFile, useconds_t settle) {
    pid_t pid = 0;
    // Up to 20 s: on a loaded machine (every test program starting at once)
    // a daemon may take seconds to write it.
    for (int i = 0; i < 800 && pid == 0; ++i) {
        FILE* file = fopen(pidFile.c_str(), "r");
        if (file) {
            long value = 0;
            if (fscanf(file, "%ld", &value) == 1)
                pid = pid_t(value);
            fclose(file);
        }
        if (pid == 0)
            usleep(25000);
    }
    if (pid == 0)
        return 0;
    usleep(settle);
    return kill(pid, 0) == 0 ? pid : 0;
}

// SIGTERM, then up to `waits` polls of 10 ms for the process to go.
inline void stopProcess(pid_t pid, int waits) {
    if (pid == 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < waits && kill(pid, 0) == 0; ++i)
        usleep(10000);
}
