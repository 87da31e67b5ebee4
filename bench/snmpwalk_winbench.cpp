// Winelib only: walking the fixed view of a local snmpd (some 600
// variables that do not come and go, tests/net/localsnmpagent.h) by
// get-next, version 2c, one request in flight as a walk must: the walk of
// the native I/O loop against net-snmp's snmpwalk doing the same walk of
// the same agent. The variable counts are checked equal; paired runs take
// turns at going first. Compared per variable: vesk's walk time over its
// variables against snmpwalk's time less that of a walk of one variable
// (its start and end), over one variable less. Goal: at most 1.
//
// Also shown: the same walk stepping through calls of the SNMP handler on
// the GUI thread (a wake-up of the GUI thread per variable), and the cost
// of the first version 3 contact (authPriv SHA-1+DES: discovery and both
// password keys) against a repeat contact of a new peer whose keys are
// already cached, and a call to a peer that is ready.

#include <winsock2.h>
#include <windows.h>

#include "base/handlemanager.h"
#include "base/log.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "benchcompare.h"
#include "common/devicetypes.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/snmpclient.h"
#include "net/snmpwalk.h"
#include "net/udpsocket.h"
#include "tests/net/localsnmpagent.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

const int pairs = 9;
const uint32_t loopback = htonl(INADDR_LOOPBACK);

unsigned freePort() {
    RefPtr<UDP> probe = createUdpSocket();
    probe->bind(0);
    return probe->localPort();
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

    RefPtr<SnmpCallRequest> request(SnmpProfile* settings) {
        RefPtr<SnmpCallRequest> made(static_cast<SnmpCallRequest*>(snmp->newRequest()));
        made->address = loopback;
        made->profile = settings;
        made->tryTimeout = 1000;
        made->tries = 3;
        return made;
    }

    struct Walk {
        double seconds = 0;
        int variables = 0;
        bool failed = false;
        std::string status;
    };

    // The whole fixed view, on the loop's thread.
    Walk walk(SnmpProfile* settings) {
        Walk result;
        bool finished = false;
        RefPtr<SnmpWalk> walker = new SnmpWalk;
        walker->setHandlers(
            [&](const vector<RefPtr<SnmpOidReply>>& variables) { result.variables += int(variables.size()); },
            [&](uint32_t error, const string& status) {
                result.failed = error != 0 || status != "end of mib";
                result.status = status.c_str();
                finished = true;
            });
        RefPtr<SnmpCallRequest> asked = request(settings);
        double start = benchWallSeconds();
        walker->start(asked, SNMP_WALK_ALL, vector<uint32_t>());
        if (!runUntil([&] { return finished; }, 600000))
            result.failed = true;
        result.seconds = benchWallSeconds() - start;
        return result;
    }

    // The walk's rules over calls of the handler, one per variable.
    Walk stepWalk(SnmpProfile* settings) {
        Walk result;
        bool finished = false;
        SnmpWalkRules rules(SNMP_WALK_ALL, vector<uint32_t>());
        RefPtr<CallReply> current;
        function<void()> step;
        step = [&] {
            RefPtr<SnmpCallRequest> asked = request(settings);
            asked->getNext = true;
            RefPtr<SnmpOidRequest> item(new SnmpOidRequest);
            item->oid = rules.current();
            asked->oids.push_back(item);
            current = state->call(asked.get(), [&](CallReply* done) {
                SnmpCallReply* reply = static_cast<SnmpCallReply*>(done);
                RefPtr<SnmpOidReply> deliver;
                uint32_t endError = 0;
                string status;
                bool goOn = rules.onReply(reply->error, reply->errorString, reply->replies, deliver, endError, status);
                if (deliver)
                    ++result.variables;
                if (!goOn) {
                    result.failed = endError != 0 || status != "end of mib";
                    result.status = status.c_str();
                    finished = true;
                    return;
                }
                step();
            });
        };
        double start = benchWallSeconds();
        step();
        if (!runUntil([&] { return finished; }, 600000))
            result.failed = true;
        result.seconds = benchWallSeconds() - start;
        current = nullptr;
        return result;
    }

    // One get of sysDescr; the seconds, or a negative value on failure.
    double contact(SnmpProfile* settings) {
        bool finished = false;
        uint32_t error = 0;
        size_t values = 0;
        RefPtr<SnmpCallRequest> asked = request(settings);
        RefPtr<SnmpOidRequest> item(new SnmpOidRequest);
        item->oid = vector<uint32_t>{1, 3, 6, 1, 2, 1, 1, 1, 0};
        asked->oids.push_back(item);
        double start = benchWallSeconds();
        RefPtr<CallReply> reply = state->call(asked.get(), [&](CallReply* done) {
            error = done->error;
            values = static_cast<SnmpCallReply*>(done)->replies.size();
            finished = true;
        });
        runUntil([&] { return finished; }, 15000);
        double seconds = benchWallSeconds() - start;
        return finished && error == 0 && values == 1 ? seconds : -1;
    }
};

std::string walkCommand(unsigned port, const char* from) {
    return "MIBS= MIBDIRS=/nonexistent snmpwalk -v2c -c " + std::string(LocalSnmpAgent::fixedCommunity()) +
           " -On 127.0.0.1:" + std::to_string(port) + " " + from;
}

// The whole snmpwalk process, and the variables it printed (numeric OIDs:
// one line per variable starts with ".1."; continuation lines of long
// strings rarely do).
double timeWalk(const std::string& command, const std::string& output, int& variables) {
    double start = benchWallSeconds();
    int status = system((command + " > " + output + " 2>/dev/null").c_str());
    double seconds = benchWallSeconds() - start;
    variables = 0;
    FILE* file = fopen(output.c_str(), "r");
    char line[8192];
    while (file && fgets(line, sizeof line, file))
        if (strncmp(line, ".1.", 3) == 0 && !strstr(line, "No more variables left"))
            ++variables;
    if (file)
        fclose(file);
    return status == 0 ? seconds : -1;
}

}  // namespace

int main() {
    Bench bench;
    if (!bench.agent.running()) {
        printf("snmpwalk_winbench: snmpd did not start (package snmpd, tools/setup)\n");
        return 1;
    }
    unsigned port = bench.agent.port();
    RefPtr<SnmpProfile> v2c = bench.profile(1, LocalSnmpAgent::fixedCommunity(), 1);
    std::string output = bench.agent.folder() + "/walk.out";
    printf("walking the fixed view of snmpd on 127.0.0.1:%u by get-next (v2c), %d pairs of runs\n", port, pairs);
    // The debug log stays quiet: each line is a file write.
    debugLog().setstate(ios::badbit);
    bench.walk(v2c.get());

    PairedComparison perVariable("walk", "snmpwalk");
    int mismatches = 0;
    int ourCount = 0, theirCount = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        Bench::Walk ours;
        double whole = -1, single = -1;
        int one = 0;
        auto theirs = [&] {
            whole = timeWalk(walkCommand(port, ".1"), output, theirCount);
            single = timeWalk(walkCommand(port, ".1.3.6.1.2.1.1.1"), output, one);
        };
        if (PairedComparison::oursFirst(pair)) {
            ours = bench.walk(v2c.get());
            theirs();
        } else {
            theirs();
            ours = bench.walk(v2c.get());
        }
        ourCount = ours.variables;
        if (ours.failed || whole < 0 || single < 0 || one != 1 || ours.variables != theirCount) {
            ++mismatches;
            continue;
        }
        perVariable.add(ours.seconds / ours.variables, (whole - single) / (theirCount - 1));
    }
    Bench::Walk stepped = bench.stepWalk(v2c.get());
    debugLog().clear();
    printf("  variables: vesk %d, snmpwalk %d%s\n", ourCount, theirCount,
        mismatches ? " (some pairs left out: a failed walk or unequal counts)" : "");
    printf("  the same walk stepping through handler calls on the GUI thread: %.1f us a variable%s\n",
        stepped.seconds * 1e6 / (stepped.variables ? stepped.variables : 1), stepped.failed ? " (FAILED)" : "");
    perVariable.report(1e6, "us a variable", 1.0);

    // Version 3, authPriv SHA-1+DES: each new profile hash makes a new peer
    // (a discovery); the password keys stay cached in the handler.
    RefPtr<SnmpProfile> first = bench.profile(3, "shadesuser", 100);
    double firstContact = bench.contact(first.get());
    double readyPeer = bench.contact(first.get());
    double bestRepeat = 1e9;
    for (int round = 0; round < 3; ++round) {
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
