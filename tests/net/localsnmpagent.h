#pragma once
// An SNMP agent of the test's own on a high loopback port: snmpd, started
// through the C library's system() with a configuration of its own (the
// community "public" for versions 1 and 2c, the community "fixed" that
// sees only the fixed view, and one version 3 user per security mode) and
// a private persistent directory, and stopped again when the object goes.
// For the tests and benchmarks; it includes nothing of Win32.
//
// The fixed view holds subtrees whose variables do not come and go while
// the agent runs (the system group, the IP, ICMP, TCP and UDP statistics
// without their per-connection and per-interface tables, the agent's own
// SNMP engine, counters and security tables, the host's storage,
// processors, file systems, memory, load and CPU statistics), some 500
// variables, so that two walks of it give the same variables even while
// other tests run. Nothing that follows the network interfaces is in it:
// the tests beside this one add and remove veth pairs and addresses on
// this host, and the interface, address and device tables follow them; a
// walk of everything differs further (the UDP and TCP tables list the
// walkers' own sockets, the routes change with the tests' namespaces).

#include "../base/daemonprocess.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

class LocalSnmpAgent {
public:
    LocalSnmpAgent() : agentPort(0), pid(0) {
        char pattern[] = "/tmp/vesk-snmpd-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        directory = pattern;
        FILE* file = fopen((directory + "/snmpd.conf").c_str(), "w");
        if (!file)
            return;
        fputs("rocommunity public 127.0.0.1\n"
              "rocommunity fixed 127.0.0.1 -V fixed\n"
              "view fixed included .1.3.6.1.2.1.1\n"
              "view fixed included .1.3.6.1.2.1.2.1\n"
              "view fixed included .1.3.6.1.2.1.4.31.1\n"
              "view fixed included .1.3.6.1.2.1.5.29\n"
              "view fixed included .1.3.6.1.2.1.6\n"
              "view fixed excluded .1.3.6.1.2.1.6.13\n"
              "view fixed excluded .1.3.6.1.2.1.6.19\n"
              "view fixed excluded .1.3.6.1.2.1.6.20\n"
              "view fixed included .1.3.6.1.2.1.7\n"
              "view fixed excluded .1.3.6.1.2.1.7.5\n"
              "view fixed excluded .1.3.6.1.2.1.7.7\n"
              "view fixed included .1.3.6.1.2.1.11\n"
              "view fixed included .1.3.6.1.2.1.25.1\n"
              "view fixed included .1.3.6.1.2.1.25.2\n"
              "view fixed included .1.3.6.1.2.1.25.3.3\n"
              "view fixed included .1.3.6.1.2.1.25.3.8\n"
              "view fixed included .1.3.6.1.4.1.2021.4\n"
              "view fixed included .1.3.6.1.4.1.2021.10\n"
              "view fixed included .1.3.6.1.4.1.2021.11\n"
              "view fixed included .1.3.6.1.4.1.2021.100\n"
              "view fixed included .1.3.6.1.6.3.10\n"
              "view fixed included .1.3.6.1.6.3.11\n"
              "view fixed included .1.3.6.1.6.3.15.1\n"
              "view fixed included .1.3.6.1.6.3.16.1\n"
              "createUser noauthuser\n"
              "createUser md5user MD5 md5password\n"
              "createUser shauser SHA shapassword\n"
              "createUser md5desuser MD5 md5password DES despassword\n"
              "createUser shadesuser SHA shapassword DES despassword\n"
              "rouser noauthuser noauth\n"
              "rouser md5user auth\n"
              "rouser shauser auth\n"
              "rouser md5desuser priv\n"
              "rouser shadesuser priv\n",
            file);
        fclose(file);
        mkdir((directory + "/persist").c_str(), 0700);
    }

    ~LocalSnmpAgent() {
        stop();
        if (!directory.empty())
            system(("rm -rf '" + directory + "'").c_str());
    }

    // Starts snmpd on the port; false when it did not come up (the port
    // may be taken: try another).
    bool start(unsigned port) {
        stop();
        std::string pidFile = directory + "/pid";
        unlink(pidFile.c_str());
        std::string program = access("/usr/sbin/snmpd", X_OK) == 0 ? "/usr/sbin/snmpd" : "snmpd";
        // No MIB files: the agent needs none, and reading them is slow and loud.
        std::string command = "SNMP_PERSISTENT_DIR=" + directory + "/persist MIBDIRS=/nonexistent MIBS= " + program +
                              " -f -Lf " + directory + "/log -C -c " + directory + "/snmpd.conf -p " + pidFile +
                              " udp:127.0.0.1:" + std::to_string(port) + " >/dev/null 2>&1 &";
        if (directory.empty() || system(command.c_str()) != 0)
            return false;
        // The pid file comes once the socket is bound.
        pid = waitForPidFile(pidFile, 100000);
        if (pid == 0)
            return false;
        agentPort = port;
        return true;
    }

    void stop() {
        if (pid == 0)
            return;
        stopProcess(pid, 200);
        pid = 0;
        agentPort = 0;
    }

    bool running() const { return pid != 0; }
    // The community that sees only the fixed view.
    static const char* fixedCommunity() { return "fixed"; }
    unsigned port() const { return agentPort; }
    const std::string& folder() const { return directory; }

private:
    std::string directory;
    unsigned agentPort;
    pid_t pid;
};
