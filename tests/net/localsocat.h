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
        // Up once its socket is bound (a fixed pause was too short on a
        // loaded machine); a socat that could not bind goes away.
        unsigned port = listenPort(listen);
        bool udp = listen.compare(0, 3, "UDP") == 0;
        for (int i = 0; i < 1000; ++i) {
            if (kill(pid, 0) != 0) {
                pid = 0;
                return false;
            }
            if (port == 0 ? i == 30 : bound(port, udp))
                return true;
            usleep(10000);
        }
        stop();
        return false;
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
    // The port of "TCP-LISTEN:<port>,..." or "UDP-LISTEN:<port>,..." (0 for
    // other addresses).
    static unsigned listenPort(const std::string& listen) {
        if (listen.compare(0, 11, "TCP-LISTEN:") != 0 && listen.compare(0, 11, "UDP-LISTEN:") != 0)
            return 0;
        return unsigned(strtoul(listen.c_str() + 11, nullptr, 10));
    }

    // A listening TCP socket, or any UDP socket, on the port in this
    // network namespace, from the kernel's socket tables.
    static bool bound(unsigned port, bool udp) {
        FILE* table = fopen(udp ? "/proc/net/udp" : "/proc/net/tcp", "r");
        if (!table)
            return false;
        char line[512];
        bool found = false;
        while (!found && fgets(line, sizeof line, table)) {
            unsigned address, localPort, state;
            if (sscanf(line, " %*u: %x:%x %*x:%*x %x", &address, &localPort, &state) == 3)
                found = localPort == port && (udp || state == 0x0A);
        }
        fclose(table);
        return found;
    }

    pid_t pid;
};
