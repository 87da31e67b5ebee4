// Winelib only: walking the fixed view of a local snmpd (some 600
// variables that do not come and go, tests/net/localsnmpagent.h) by bulk
// requests of the same repetitions, version 2c, one request in flight as a
// walk must: the walk of the native I/O loop against net-snmp's
// snmpbulkwalk doing the same walk of the same agent. Both are timed on the
// wire (a capture of the loopback: the first request to the last answer),
// so snmpbulkwalk's start and end count no more than vesk's; the variable
// counts and the packets are checked equal; paired runs take turns at
// going first, and a pair left out is counted in the report. Compared per
// variable. Goal: at most 1.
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
#include "benchlog.h"
#include "wirecapture.h"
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
#include <vector>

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
        RefPtr<SnmpCallRequest> made(static_cast<SnmpCallRequest*>(snmp->newRequest().get()));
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
        walker->start(asked, SnmpWalkType::all, vector<uint32_t>());
        if (!runUntil([&] { return finished; }, 600000))
            result.failed = true;
        result.seconds = benchWallSeconds() - start;
        return result;
    }

    // The walk's rules over calls of the handler, one per variable.
    Walk stepWalk(SnmpProfile* settings) {
        Walk result;
        bool finished = false;
        SnmpWalkRules rules(SnmpWalkType::all, vector<uint32_t>());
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
    return "MIBS= MIBDIRS=/nonexistent snmpbulkwalk -v2c -Cr" + std::to_string(snmpBulkRepetitions) + " -c " +
           std::string(LocalSnmpAgent::fixedCommunity()) + " -On 127.0.0.1:" + std::to_string(port) + " " + from;
}

// The whole snmpbulkwalk process, and the variables it printed (numeric OIDs:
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
    printf("walking the fixed view of snmpd on 127.0.0.1:%u by bulks of %u (v2c), %d pairs of runs\n", port,
        unsigned(snmpBulkRepetitions), pairs);
    if (!WireCapture::available()) {
        printf("snmpwalk_winbench: the walks are timed on the wire, which needs tcpdump and root (tools/setup)\n");
        return 1;
    }
    // The debug log is held back: each line is a file write.
    HeldDebugLog quiet;
    bench.walk(v2c.get());

    PairedComparison perVariable("walk, on the wire", "snmpbulkwalk");
    int ourCount = 0, theirCount = 0;
    uint64_t packets[2] = {0, 0};
    std::vector<double> ownTimes, processTimes;
    WireCapture capture("udp port " + std::to_string(port));
    // Seconds a variable on the wire; negative when the run or the capture
    // failed.
    auto onWire = [&](int side, const function<bool(int&)>& run) {
        int variables = 0;
        if (!capture.start())
            return -1.0;
        bool done = run(variables);
        WireCapture::Span span = capture.stop();
        packets[side] = span.packets;
        (side == 0 ? ourCount : theirCount) = variables;
        return done && span.seconds > 0 && span.dropped == 0 && variables > 0 ? span.seconds / variables : -1.0;
    };
    auto vesk = [&](int& variables) {
        Bench::Walk walk = bench.walk(v2c.get());
        variables = walk.variables;
        if (!walk.failed)
            ownTimes.push_back(walk.seconds);
        return !walk.failed;
    };
    auto snmpbulkwalk = [&](int& variables) {
        double seconds = timeWalk(walkCommand(port, ".1"), output, variables);
        if (seconds > 0)
            processTimes.push_back(seconds);
        return seconds > 0;
    };
    for (int pair = 0; pair < pairs; ++pair) {
        double ours, theirs;
        if (PairedComparison::oursFirst(pair)) {
            ours = onWire(0, vesk);
            theirs = onWire(1, snmpbulkwalk);
        } else {
            theirs = onWire(1, snmpbulkwalk);
            ours = onWire(0, vesk);
        }
        // The same walk on both sides: equal counts of variables and of
        // packets (a request and its answer each, and the last one's).
        bool same = ourCount == theirCount && packets[0] == packets[1];
        perVariable.add(same ? ours : 0, same ? theirs : 0);
    }
    Bench::Walk stepped = bench.stepWalk(v2c.get());
    printf("  variables: vesk %d, snmpbulkwalk %d; packets on the wire in the last pair: vesk %llu, snmpbulkwalk "
           "%llu\n",
        ourCount, theirCount, (unsigned long long)packets[0], (unsigned long long)packets[1]);
    printf("  each side's own time: vesk's walk median %.1f ms, snmpbulkwalk as a process median %.1f ms\n",
        benchMedian(ownTimes) * 1e3, benchMedian(processTimes) * 1e3);
    printf("  the same walk by get-next stepping through handler calls on the GUI thread: %.1f us a variable%s\n",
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
