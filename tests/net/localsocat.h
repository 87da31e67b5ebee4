#pragma once
// A TCP or UDP peer of the test's own on a loopback port: socat, started
// through the C library's system() in a process group of its own, and
// stopped with all its children when the object goes. For the Winelib
// tests; it includes nothing of Win32.

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

class LocalSocat {
public:
    LocalSocat() : pid(0) {}
    ~LocalSocat() { stop(); }

    // Runs `socat <listen> <serve>`; false when it did not stay up.
    bool start(const std::string& listen, const std::string& serve) {
        stop();
        char pattern[] = "/tmp/vesk-socat-XXXXXX";
        int descriptor = mkstemp(pattern);
        if (descriptor < 0)
            return false;
        close(descriptor);
        std::string pidFile = pattern;
        std::string command = "setsid socat " + listen + " " + serve + " >/dev/null 2>&1 & echo $! >" + pidFile;
        bool started = system(command.c_str()) == 0;
        FILE* file = fopen(pidFile.c_str(), "r");
        long value = 0;
        if (file) {
            if (fscanf(file, "%ld", &value) != 1)
                value = 0;
            fclose(file);
        }
        unlink(pidFile.c_str());
        if (!started || value <= 0)
            return false;
        pid = pid_t(value);
        // Time to bind; a socat that could not has gone by then.
        usleep(300000);
        if (kill(pid, 0) != 0) {
            pid = 0;
            return false;
        }
        return true;
    }

    void stop() {
        if (pid == 0)
            return;
        kill(-pid, SIGTERM);
        kill(pid, SIGTERM);
        for (int i = 0; i < 200 && kill(pid, 0) == 0; ++i)
            usleep(10000);
        pid = 0;
    }

private:
    pid_t pid;
};
