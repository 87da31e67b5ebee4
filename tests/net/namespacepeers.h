#pragma once
// Peers that tests start inside a network namespace of their own
// (`ip netns exec`, root): dnsmasq answering from a hosts file, and nmbd
// answering NetBIOS node status. Each writes its files into the folder
// given and answers the server's pid (0 when it did not come up). Nothing
// of Win32.

#include "../base/daemonprocess.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// The pid of a peer once its pid file names it: up to 30 s, as Python
// alone may take seconds to start on a loaded machine (0 if it never does).
inline pid_t waitForPeer(const std::string& pidFile) {
    pid_t pid = 0;
    for (int i = 0; i < 6 && pid == 0; ++i)
        pid = waitForPidFile(pidFile, 20000);
    return pid;
}

// dnsmasq on `address`:53 in the namespace, answering the names of
// `folder`/hosts (and their PTR records) and nothing it would have to ask
// elsewhere; `options` adds to its command line. Its pid file is
// `folder`/dns.pid, its log `folder`/dns.log.
inline pid_t startNamespaceDnsmasq(const std::string& space, const std::string& folder, const std::string& address,
                                   const std::string& options) {
    std::string dnsmasq = access("/usr/sbin/dnsmasq", X_OK) == 0 ? "/usr/sbin/dnsmasq" : "dnsmasq";
    std::string start = "ip netns exec " + space + " " + dnsmasq + " --no-hosts --addn-hosts=" + folder +
                        "/hosts --local=/test/ --port=53 --listen-address=" + address +
                        " --bind-interfaces --no-resolv --no-negcache --keep-in-foreground --pid-file=" + folder +
                        "/dns.pid --user=$(id -un) --log-facility=" + folder + "/dns.log " + options +
                        " >/dev/null 2>&1 &";
    return system(start.c_str()) == 0 ? waitForPeer(folder + "/dns.pid") : 0;
}

// nmbd in the namespace as `name` of workgroup OFFICE on `interfaces` (a
// device, or an address with its mask), its state in `folder`/run. The pid
// is that of `ip netns exec`, which becomes nmbd.
inline pid_t startNamespaceNmbd(const std::string& space, const std::string& folder, const std::string& name,
                                const std::string& interfaces) {
    std::string config = folder + "/smb.conf";
    std::string run = folder + "/run";
    if (system(("mkdir -p " + run).c_str()) != 0)
        return 0;
    FILE* file = fopen(config.c_str(), "w");
    if (!file)
        return 0;
    fprintf(file,
            "[global]\nnetbios name = %s\nworkgroup = OFFICE\ninterfaces = %s\nbind interfaces only = yes\n"
            "lock directory = %s\nstate directory = %s\ncache directory = %s\npid directory = %s\n"
            "private dir = %s\nncalrpc dir = %s\nlog file = %s/nmbd.log\n",
            name.c_str(), interfaces.c_str(), run.c_str(), run.c_str(), run.c_str(), run.c_str(), run.c_str(),
            run.c_str(), folder.c_str());
    fclose(file);
    std::string start = "ip netns exec " + space + " nmbd -F --debug-stdout --no-process-group -s " + config + " >" +
                        folder + "/out 2>&1 & echo $! >" + folder + "/pid";
    if (system(start.c_str()) != 0)
        return 0;
    return waitForPidFile(folder + "/pid", 0);
}
