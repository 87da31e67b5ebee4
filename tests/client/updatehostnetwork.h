#pragma once
// The update host of the self-update tests in a network namespace of its
// own, so that the fixed ports of the update (DNS on 53, HTTP on 80) are
// used as they are: this host 10.S.31.1 -- veth -- the namespace 10.S.31.2
// running dnsmasq (the name "update.test" for 10.S.31.2) and Python's
// http.server (peers/updatehost.py) over a folder. Made with `ip netns`
// (root); everything goes with the object. Nothing of Win32.

#include "../net/namespacepeers.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

// What a test that needs the host says when it could not start.
const char* const updateHostMissing =
    "skipped: could not start the update host in a test namespace (needs root, iproute2, dnsmasq)";

class UpdateHostNetwork {
public:
    UpdateHostNetwork() : made(false), dnsPid(0), httpPid(0) {
        int pid = int(getpid());
        subnet = 100 + (pid + 53) % 100;
        suffix = std::to_string(pid);
        space = "vesk" + suffix + "u";
        directory = "/tmp/vesk-updatehost-" + suffix;
        std::string net = "10." + std::to_string(subnet) + ".31.";
        hostAddress = net + "2";
        std::string inside = "vk" + suffix + "w";
        std::string script = "rm -rf " + directory + " && mkdir -p " + directory + "/www && ip netns add " + space +
                             " && ip link add vk" + suffix + "v type veth peer name " + inside + " netns " + space +
                             " && ip addr add " + net + "1/24 dev vk" + suffix + "v && ip link set vk" + suffix +
                             "v up && ip -n " + space + " addr add " + hostAddress + "/24 dev " + inside +
                             " && ip -n " + space + " link set " + inside + " up && ip -n " + space +
                             " link set lo up";
        if (system(("(" + script + ") >/dev/null 2>&1").c_str()) != 0)
            return;
        FILE* hosts = fopen((directory + "/hosts").c_str(), "w");
        if (!hosts)
            return;
        fprintf(hosts, "%s update.test\n", hostAddress.c_str());
        fclose(hosts);
        if ((dnsPid = startNamespaceDnsmasq(space, directory, hostAddress, "")) == 0)
            return;
        std::string here = __FILE__;
        std::string script2 = here.substr(0, here.rfind('/')) + "/peers/updatehost.py";
        std::string startHttp = "ip netns exec " + space + " " VESK_PYTHON " " + script2 + " --folder " + directory +
                                "/www --address " + hostAddress + " --port 80 --pid-file " + directory +
                                "/http.pid >" + directory + "/http.log 2>&1 &";
        if (system(startHttp.c_str()) != 0 || (httpPid = waitForPeer(directory + "/http.pid")) == 0)
            return;
        made = true;
    }
    ~UpdateHostNetwork() {
        stopProcess(httpPid, 100);
        stopProcess(dnsPid, 100);
        std::string command = "(ip netns del " + space + "; ip link del vk" + suffix + "v; rm -rf " + directory +
                              ") >/dev/null 2>&1";
        system(command.c_str());
    }

    bool ready() const { return made; }
    // The namespace's address, where both servers listen.
    const std::string& address() const { return hostAddress; }
    // The folder the HTTP server serves.
    std::string www() const { return directory + "/www"; }

    // Puts a file (with its folders) below the served folder.
    bool serve(const std::string& path, const std::string& bytes) const {
        std::string full = www() + "/" + path;
        std::string folder = full.substr(0, full.rfind('/'));
        if (system(("mkdir -p " + folder).c_str()) != 0)
            return false;
        FILE* file = fopen(full.c_str(), "wb");
        if (!file)
            return false;
        bool good = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return fclose(file) == 0 && good;
    }

    // The requests the HTTP server saw.
    std::vector<std::string> requests() const {
        std::vector<std::string> lines;
        FILE* file = fopen((www() + "/requests.log").c_str(), "r");
        if (!file)
            return lines;
        char line[4096];
        while (fgets(line, sizeof line, file)) {
            std::string text = line;
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            lines.push_back(text);
        }
        fclose(file);
        return lines;
    }

private:
    bool made;
    int subnet;
    std::string suffix;
    std::string space;
    std::string directory;
    std::string hostAddress;
    pid_t dnsPid;
    pid_t httpPid;
};
