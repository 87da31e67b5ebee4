// Winelib only: walking the whole tree of a local snmpd by successive
// get-next requests through the SNMP handler (version 2c, one request in
// flight, as a walk must), against net-snmp's snmpwalk doing the same walk
// of the same agent. Reported as wall times and their ratio; the goal is to
// be at least as fast. Also the cost of the first version 3 contact
// (authPriv SHA-1+DES: discovery and both password keys) against a repeat
// contact of a new peer whose keys are already cached, and a call to a peer
// that is ready.

#include <winsock2.h>
#include <windows.h>

#include "base/handlemanager.h"
#include "base/log.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "common/devicetypes.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/snmpclient.h"
#include "net/udpsocket.h"
#include "tests/net/localsnmpagent.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>

namespace {

const int rounds = 3;
const uint32_t loopback = htonl(INADDR_LOOPBACK);
const uint32_t endOfMibView = 0x82;

double secondsNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

unsigned freePort() {
    RefPtr<UDP> probe = createUdpSocket();
    probe->bind(0);
    return probe->localPort();
}

bool isAfter(const vector<uint32_t>& oid, const vector<uint32_t>& previous) {
    size_t common = oid.size() < previous.size() ? oid.size() : previous.size();
    for (size_t i = 0; i < common; ++i)
        if (oid[i] != previous[i])
            return oid[i] > previous[i];
    return oid.size() > previous.size();
}

struct Bench {
    ProcessGlobals globals;
    HandleManager loop;
    NetState* state = createNetState();
    RefPtr<Snmp> snmp = createSnmp();
    LocalSnmpAgent agent;

    Bench() {
        registerCallTypes();
        state->setHandler(CALL_SNMP, snmp);
        for (int attempt = 0; attempt < 5 && !agent.running(); ++attempt)
            agent.start(freePort());
    }
    ~Bench() {
        snmp = nullptr;
        destroyNetState();
    }

    bool runUntil(const function<bool()>& condition, uint32_t limit) {
        bool expired = false;
        RefPtr<Timer> guard = new Timer(limit, [&] { expired = true; });
        loop.runModalLoop([&] { return expired || condition(); });
        return condition();
    }

    RefPtr<SnmpProfile> profile(uint32_t version, const char* user, uint32_t hash) {
        RefPtr<SnmpProfile> made(new SnmpProfile);
        made->version = version;
        made->community = user;
        made->port = agent.port();
        made->v3Security = version == 3 ? SNMP_LEVEL_PRIVATE : 0;
        made->v3AuthMethod = SNMP_DIGEST_SHA1;
        made->v3AuthPassword = "shapassword";
        made->v3CryptMethod = 0;
        made->v3CryptPassword = "despassword";
        made->hash = hash;
        made->tryCount = 3;
        made->tryTimeout = 1000;
        return made;
    }

    RefPtr<CallReply> send(SnmpProfile* settings, const vector<uint32_t>& oid, bool next,
                           function<void(CallReply*)> done) {
        RefPtr<SnmpCallRequest> request(static_cast<SnmpCallRequest*>(snmp->newRequest()));
        request->address = loopback;
        request->profile = settings;
        request->getNext = next;
        request->tryTimeout = 1000;
        RefPtr<SnmpOidRequest> item(new SnmpOidRequest);
        item->oid = oid;
        request->oids.push_back(item);
        return state->call(request.get(), done);
    }

    struct Walk {
        double seconds = 0;
        int variables = 0;
        bool failed = false;
    };

    // Get-next from .1.3 until the end of the MIB view, a failure or an OID
    // that does not move forward (a broken agent would loop forever).
    Walk walk(SnmpProfile* settings) {
        Walk result;
        bool finished = false;
        RefPtr<CallReply> current;
        function<void(const vector<uint32_t>&)> step;
        step = [&](const vector<uint32_t>& from) {
            current = send(settings, from, true, [&, from](CallReply* done) {
                SnmpCallReply* reply = static_cast<SnmpCallReply*>(done);
                if (reply->error != 0 || reply->replies.empty()) {
                    // noSuchName ends a version 1 walk; anything else is a failure.
                    result.failed = reply->error != 2;
                    finished = true;
                    return;
                }
                SnmpOidReply* value = reply->replies[0].get();
                if (value->type == endOfMibView || !isAfter(value->oid, from)) {
                    finished = true;
                    return;
                }
                ++result.variables;
                vector<uint32_t> next = value->oid;
                step(next);
            });
        };
        double start = secondsNow();
        step(vector<uint32_t>{1, 3});
        if (!runUntil([&] { return finished; }, 600000))
            result.failed = true;
        result.seconds = secondsNow() - start;
        current = nullptr;
        return result;
    }

    // One get of sysDescr; the seconds, or a negative value on failure.
    double contact(SnmpProfile* settings) {
        bool finished = false;
        uint32_t error = 0;
        size_t values = 0;
        double start = secondsNow();
        RefPtr<CallReply> reply =
            send(settings, vector<uint32_t>{1, 3, 6, 1, 2, 1, 1, 1, 0}, false, [&](CallReply* done) {
                error = done->error;
                values = static_cast<SnmpCallReply*>(done)->replies.size();
                finished = true;
            });
        runUntil([&] { return finished; }, 15000);
        double seconds = secondsNow() - start;
        return finished && error == 0 && values == 1 ? seconds : -1;
    }
};

std::string walkCommand(unsigned port, bool loadMibs) {
    std::string command = "snmpwalk -v2c -c public 127.0.0.1:" + std::to_string(port) + " .1";
    if (!loadMibs)
        command = "MIBS= MIBDIRS=/nonexistent " + command + " -On";
    return command;
}

double timeCommand(const std::string& command) {
    double start = secondsNow();
    int status = system((command + " >/dev/null 2>&1").c_str());
    double seconds = secondsNow() - start;
    return status == 0 ? seconds : -1;
}

// The variables snmpwalk prints (numeric OIDs: one line per variable
// starts with ".1."; continuation lines of long strings rarely do).
int countWalked(unsigned port, const std::string& folder) {
    std::string output = folder + "/walk.out";
    if (system((walkCommand(port, false) + " > " + output + " 2>/dev/null").c_str()) != 0)
        return -1;
    FILE* file = fopen(output.c_str(), "r");
    int count = 0;
    char line[4096];
    while (file && fgets(line, sizeof line, file))
        if (strncmp(line, ".1.", 3) == 0 && !strstr(line, "No more variables left"))
            ++count;
    if (file)
        fclose(file);
    return count;
}

}  // namespace

int main() {
    Bench bench;
    if (!bench.agent.running()) {
        printf("snmpwalk_winbench: snmpd did not start (package snmpd, tools/setup)\n");
        return 1;
    }
    unsigned port = bench.agent.port();
    RefPtr<SnmpProfile> v2c = bench.profile(1, "public", 1);
    printf("walking snmpd on 127.0.0.1:%u by get-next (v2c), best of %d rounds\n", port, rounds);

    double bestClient = 1e9;
    Bench::Walk last;
    for (int round = 0; round < rounds; ++round) {
        last = bench.walk(v2c.get());
        if (!last.failed && last.seconds < bestClient)
            bestClient = last.seconds;
    }
    printf("  client walk:                    %8.1f ms  (%d variables%s, %.1f us each)\n", bestClient * 1000,
           last.variables, last.failed ? ", FAILED" : "", bestClient * 1e6 / (last.variables ? last.variables : 1));

    // Every Response currently leaves one debug log line (the end of its
    // binding list is read as a failed sequence); the same walk with the
    // log muted shows what those lines cost.
    debugLog().setstate(ios::badbit);
    double bestMuted = 1e9;
    for (int round = 0; round < rounds; ++round) {
        Bench::Walk muted = bench.walk(v2c.get());
        if (!muted.failed && muted.seconds < bestMuted)
            bestMuted = muted.seconds;
    }
    debugLog().clear();
    printf("  client walk, debug log muted:   %8.1f ms\n", bestMuted * 1000);

    double bestWalk = 1e9;
    double bestWalkNoMibs = 1e9;
    for (int round = 0; round < rounds; ++round) {
        double seconds = timeCommand(walkCommand(port, true));
        if (seconds >= 0 && seconds < bestWalk)
            bestWalk = seconds;
        seconds = timeCommand(walkCommand(port, false));
        if (seconds >= 0 && seconds < bestWalkNoMibs)
            bestWalkNoMibs = seconds;
    }
    int walked = countWalked(port, bench.agent.folder());
    printf("  snmpwalk -v2c .1:               %8.1f ms  (%d variables)\n", bestWalk * 1000, walked);
    printf("  snmpwalk without MIB files:     %8.1f ms\n", bestWalkNoMibs * 1000);
    printf("client / snmpwalk wall time: %.3f (log muted %.3f; goal: at most 1)\n", bestClient / bestWalk,
           bestMuted / bestWalk);

    // Version 3, authPriv SHA-1+DES: each new profile hash makes a new peer
    // (a discovery); the password keys stay cached in the handler.
    RefPtr<SnmpProfile> first = bench.profile(3, "shadesuser", 100);
    double firstContact = bench.contact(first.get());
    double readyPeer = bench.contact(first.get());
    double bestRepeat = 1e9;
    for (int round = 0; round < rounds; ++round) {
        RefPtr<SnmpProfile> again = bench.profile(3, "shadesuser", 101 + uint32_t(round));
        double seconds = bench.contact(again.get());
        if (seconds >= 0 && seconds < bestRepeat)
            bestRepeat = seconds;
    }
    printf("v3 authPriv SHA-1+DES, one get of sysDescr:\n");
    printf("  first contact (discovery, keys derived):  %8.2f ms\n", firstContact * 1000);
    printf("  new peer, keys cached (discovery):        %8.2f ms\n", bestRepeat * 1000);
    printf("  peer ready:                               %8.2f ms\n", readyPeer * 1000);
    printf("  cached keys: %u\n", unsigned(bench.snmp->cachedKeyCount()));
    return 0;
}
