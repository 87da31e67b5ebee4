#pragma once
// A DNS server of the test's own on a high loopback port: dnsmasq, started
// through the C library's system() with a hosts file, CNAMEs and the local
// domain "test" (so that unknown names there are name errors and names
// elsewhere are refused), and stopped again when the object goes. For the
// Winelib tests and benchmarks; it includes nothing of Win32.

#include "daemonprocess.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

class LocalDnsServer {
public:
    // Hosts lines ("10.1.2.3 alpha.test") and CNAME pairs (alias, target).
    LocalDnsServer(const std::vector<std::string>& hosts,
                   const std::vector<std::pair<std::string, std::string>>& cnames)
        : serverPort(0), pid(0) {
        char pattern[] = "/tmp/vesk-dnsmasq-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        directory = pattern;
        FILE* file = fopen((directory + "/hosts").c_str(), "w");
        if (!file)
            return;
        for (const std::string& line : hosts)
            fprintf(file, "%s\n", line.c_str());
        fclose(file);
        for (const auto& cname : cnames)
            cnameOptions += " --cname=" + cname.first + "," + cname.second;
    }

    ~LocalDnsServer() {
        stop();
        if (!directory.empty())
            system(("rm -rf '" + directory + "'").c_str());
    }

    // Starts dnsmasq on the port; false when it did not come up (the port
    // may be taken: try another).
    bool start(unsigned port) {
        stop();
        std::string pidFile = directory + "/pid";
        unlink(pidFile.c_str());
        // Debian installs it in /usr/sbin, which a user's PATH may lack.
        std::string program = access("/usr/sbin/dnsmasq", X_OK) == 0 ? "/usr/sbin/dnsmasq" : "dnsmasq";
        std::string command = program + " --no-hosts --addn-hosts=" + directory + "/hosts" + cnameOptions +
                              " --local=/test/ --port=" + std::to_string(port) +
                              " --listen-address=127.0.0.1 --bind-interfaces --no-resolv --no-negcache"
                              " --cache-size=10000 --keep-in-foreground --pid-file=" +
                              pidFile + " --user=$(id -un) --log-facility=" + directory +
                              "/log >/dev/null 2>" + directory + "/stderr &";
        if (directory.empty() || system(command.c_str()) != 0)
            return false;
        // The pid file comes once the sockets are bound.
        pid = waitForPidFile(pidFile, 50000);
        if (pid == 0) {
            // Say why, so a failure on another machine can be told apart.
            fprintf(stderr, "LocalDnsServer: dnsmasq did not come up on port %u:\n", port);
            system(("cat '" + directory + "/stderr' '" + directory + "/log' >&2 2>/dev/null").c_str());
            return false;
        }
        serverPort = port;
        return true;
    }

    void stop() {
        if (pid == 0)
            return;
        stopProcess(pid, 100);
        pid = 0;
        serverPort = 0;
    }

    bool running() const { return pid != 0; }
    unsigned port() const { return serverPort; }
    const std::string& folder() const { return directory; }

private:
    std::string directory;
    std::string cnameOptions;
    unsigned serverPort;
    pid_t pid;
};
