#pragma once
// A syslog daemon of the test's own: rsyslogd in the foreground on a
// loopback UDP port, with a configuration that reads only that port and
// writes each message's raw text as one line to a file. Started through
// the C library's system() in a process group of its own and stopped when
// the object goes. For the Winelib tests; it includes nothing of Win32.

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

class LocalRsyslog {
public:
    LocalRsyslog() : pid(0) {}
    ~LocalRsyslog() {
        stop();
        if (!directory.empty()) {
            std::string command = "rm -rf '" + directory + "'";
            if (system(command.c_str()) != 0)
                return;
        }
    }

    // False when it did not come up listening on the port.
    bool start(unsigned port) {
        stop();
        char pattern[] = "/tmp/vesk-rsyslog-XXXXXX";
        if (!mkdtemp(pattern))
            return false;
        directory = pattern;
        std::string config = directory + "/rsyslog.conf";
        FILE* file = fopen(config.c_str(), "w");
        if (!file)
            return false;
        fprintf(file,
            "global(workDirectory=\"%s\")\n"
            "module(load=\"imudp\")\n"
            "template(name=\"raw\" type=\"string\" string=\"%%rawmsg%%\\n\")\n"
            "input(type=\"imudp\" address=\"127.0.0.1\" port=\"%u\")\n"
            "*.* action(type=\"omfile\" file=\"%s/messages\" template=\"raw\")\n",
            directory.c_str(), port, directory.c_str());
        fclose(file);
        std::string pidFile = directory + "/shell.pid";
        std::string command = "setsid rsyslogd -n -f '" + config + "' -i '" + directory +
            "/rsyslogd.pid' >/dev/null 2>&1 & echo $! >'" + pidFile + "'";
        bool started = system(command.c_str()) == 0;
        file = fopen(pidFile.c_str(), "r");
        long value = 0;
        if (file) {
            if (fscanf(file, "%ld", &value) != 1)
                value = 0;
            fclose(file);
        }
        if (!started || value <= 0)
            return false;
        pid = pid_t(value);
        // Up once the port shows as bound; a datagram sent earlier is lost.
        for (int i = 0; i < 500; ++i) {
            if (kill(pid, 0) != 0)
                break;
            if (listening(port))
                return true;
            usleep(10000);
        }
        stop();
        return false;
    }

    // The raw messages received so far, one per line.
    std::vector<std::string> messages() const {
        std::vector<std::string> lines;
        FILE* file = fopen((directory + "/messages").c_str(), "r");
        if (!file)
            return lines;
        std::string line;
        for (int c; (c = fgetc(file)) != EOF;) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += char(c);
            }
        }
        fclose(file);
        return lines;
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
    // Whether 127.0.0.1:port is bound for UDP, from the kernel's table.
    static bool listening(unsigned port) {
        FILE* file = fopen("/proc/net/udp", "r");
        if (!file)
            return false;
        char wanted[32];
        snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
        char line[512];
        bool found = false;
        while (!found && fgets(line, sizeof line, file))
            found = std::string(line).find(wanted) != std::string::npos;
        fclose(file);
        return found;
    }

    pid_t pid;
    std::string directory;
};
