#pragma once
// The network an address scan sweeps in the tests and the benchmark: a
// namespace of its own behind a veth pair, to which this host routes the
// whole of 10.S.0.0/16. Inside it:
// - the answering hosts 10.S.2.10, .11, ... on its side of the veth; it
//   forwards nothing, so every other address of the /16 is silent (no
//   answer, no error);
// - dnsmasq on 10.S.255.2 giving each answering host its PTR name
//   ("host10.scan.test" ...);
// - optionally snmpd on the second host answering sysName "scan-printer"
//   (community "kobalt", the program's default profile) and nmbd on the
//   third answering the NetBIOS name "SCANFILES".
// Made with `ip netns` (root); the peers and the namespace go with the
// object. Nothing of Win32.

#include "../net/namespacepeers.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

const char* const scanNetworkMissing =
    "skipped: could not build the scan's test namespace (needs root, iproute2, dnsmasq, snmpd, nmbd)";

class ScanNetwork {
public:
    // `answering` hosts from 10.S.2.10 on; the name servers only when asked.
    explicit ScanNetwork(unsigned answering, bool nameServers = true) : made(false) {
        int pid = int(getpid());
        subnet = 100 + (pid + 71) % 100;
        suffix = std::to_string(pid);
        space = "vesk" + suffix + "s";
        directory = "/tmp/vesk-scan-" + suffix;
        std::string net = "10." + std::to_string(subnet) + ".";
        std::string outside = "vk" + suffix + "s", inside = "vk" + suffix + "t";
        std::string script = "rm -rf " + directory + " && mkdir -p " + directory + "/run && ip netns add " + space +
                             " && ip link add " + outside + " type veth peer name " + inside + " netns " + space +
                             " && ip addr add " + net + "255.1/30 dev " + outside + " && ip link set " + outside +
                             " up && ip -n " + space + " addr add " + net + "255.2/30 dev " + inside +
                             " && ip -n " + space + " link set " + inside + " up && ip -n " + space +
                             " link set lo up";
        // With its broadcast address, which nmbd binds.
        for (unsigned at = 0; at < answering; ++at)
            script += " && ip -n " + space + " addr add " + net + "2." + std::to_string(10 + at) + "/24 brd + dev " +
                      inside;
        script += " && ip route add " + net + "0.0/16 via " + net + "255.2";
        if (system(("(" + script + ") >/dev/null 2>&1").c_str()) != 0)
            return;
        FILE* hosts = fopen((directory + "/hosts").c_str(), "w");
        if (!hosts)
            return;
        for (unsigned at = 0; at < answering; ++at)
            fprintf(hosts, "%s2.%u host%u.scan.test\n", net.c_str(), 10 + at, 10 + at);
        fclose(hosts);
        if ((dnsPid = startNamespaceDnsmasq(space, directory, net + "255.2", "--bogus-priv --log-queries")) == 0)
            return;
        if (nameServers && answering >= 3 && !(startSnmp(net + "2.11") && startNetbios(net + "2.12")))
            return;
        made = true;
    }
    ~ScanNetwork() {
        stopProcess(nmbdPid, 100);
        stopProcess(snmpPid, 100);
        stopProcess(dnsPid, 100);
        std::string command = "(ip netns del " + space + "; ip link del vk" + suffix + "s; ip route del 10." +
                              std::to_string(subnet) + ".0.0/16; rm -rf " + directory + ") >/dev/null 2>&1";
        system(command.c_str());
    }

    bool ready() const { return made; }
    // 10.S.c.d in network order (its first byte first in memory).
    uint32_t at(uint8_t c, uint8_t d) const {
        uint8_t bytes[4] = {10, uint8_t(subnet), c, d};
        uint32_t address;
        memcpy(&address, bytes, 4);
        return address;
    }
    std::string text(unsigned c, unsigned d) const {
        return "10." + std::to_string(subnet) + "." + std::to_string(c) + "." + std::to_string(d);
    }
    // S of 10.S.0.0/16.
    int second() const { return subnet; }
    // The peers' files: dnsmasq's log of queries is dns.log.
    const std::string& folder() const { return directory; }
    // Where dnsmasq answers (port 53).
    uint32_t nameServer() const { return at(255, 2); }
    const std::string& namespaceName() const { return space; }

private:
    bool startSnmp(const std::string& address) {
        std::string config = directory + "/snmpd.conf";
        FILE* file = fopen(config.c_str(), "w");
        if (!file)
            return false;
        fprintf(file, "rocommunity kobalt\nsysName scan-printer\n");
        fclose(file);
        std::string program = access("/usr/sbin/snmpd", X_OK) == 0 ? "/usr/sbin/snmpd" : "snmpd";
        std::string start = "ip netns exec " + space + " env SNMP_PERSISTENT_DIR=" + directory +
                            "/run MIBDIRS=/nonexistent MIBS= " + program + " -f -Lf " + directory +
                            "/snmpd.log -C -c " + config + " -p " + directory + "/snmpd.pid udp:" + address +
                            ":161 >/dev/null 2>&1 &";
        return system(start.c_str()) == 0 && (snmpPid = waitForPidFile(directory + "/snmpd.pid", 100000)) != 0;
    }

    bool startNetbios(const std::string& address) {
        nmbdPid = startNamespaceNmbd(space, directory, "SCANFILES", address + "/24");
        // Up once its socket on port 137 is bound.
        for (int wait = 0; wait < 3000 && nmbdPid; ++wait) {
            std::string check = "ip netns exec " + space + " ss -lun 2>/dev/null | grep -q '" + address + ":137 '";
            if (system(check.c_str()) == 0)
                return true;
            usleep(10000);
        }
        return false;
    }

    bool made;
    int subnet;
    std::string suffix;
    std::string space;
    std::string directory;
    pid_t dnsPid = 0;
    pid_t snmpPid = 0;
    pid_t nmbdPid = 0;
};
