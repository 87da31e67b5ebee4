// The SNMP walk: its rules on scripted replies, and whole walks against a
// snmpd of the test's own in both builds (natively under the sanitizers),
// compared with what net-snmp's snmpwalk reads from the same agent.

#include "net/snmpwalk.h"

#include "base/processglobals.h"
#include "ioharness.h"
#include "hostilesnmpagent.h"
#include "localsnmpagent.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/oid.h"
#include "net/snmpclient.h"
#include "net/snmpprofile.h"
#include "net/trafficcounters.h"
#include "net/udpsocket.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const uint32_t loopback = 0x0100007F;
const vector<uint32_t> systemGroup{1, 3, 6, 1, 2, 1, 1};

RefPtr<SnmpOidReply> variable(const vector<uint32_t>& oid) {
    RefPtr<SnmpOidReply> reply(new SnmpOidReply);
    reply->oid = oid;
    reply->type = 2;
    return reply;
}

std::string text(const vector<uint32_t>& oid) {
    return oidToString(oid).c_str();
}

unsigned freePort() {
    RefPtr<UDP> probe = createUdpSocket();
    probe->bind(0);
    return probe->localPort();
}

// The OIDs snmpwalk reads (numeric, one variable per line that starts with
// ".1."), or nothing when it fails.
std::vector<std::string> snmpwalk(const std::string& options, unsigned port, const std::string& from) {
    std::string command = "MIBS= MIBDIRS=/nonexistent snmpwalk -On -Oq " + options + " 127.0.0.1:" +
                          std::to_string(port) + " " + from + " 2>/dev/null";
    std::vector<std::string> oids;
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return oids;
    char line[8192];
    while (fgets(line, sizeof line, output)) {
        if (strncmp(line, ".1.", 3) != 0 || strstr(line, "No more variables left"))
            continue;
        char* blank = strchr(line, ' ');
        if (blank)
            *blank = 0;
        oids.push_back(line);
    }
    pclose(output);
    return oids;
}

// Where two walks part: the first OID that differs (or that one walk has
// and the other not), empty when they are the same, so that a failure
// names the subtree that moved.
std::string firstDifference(const std::vector<std::string>& walked, const std::vector<std::string>& reference) {
    size_t at = 0;
    while (at < walked.size() && at < reference.size() && walked[at] == reference[at])
        ++at;
    if (at == walked.size() && at == reference.size())
        return std::string();
    return "at " + std::to_string(at) + " of " + std::to_string(walked.size()) + "/" +
           std::to_string(reference.size()) + ": walked " + (at < walked.size() ? walked[at] : "nothing") +
           ", snmpwalk " + (at < reference.size() ? reference[at] : "nothing");
}

struct WalkFixture {
    ProcessGlobals globals;
    NetState* state = createNetState();
    LocalSnmpAgent agent;
    std::vector<std::string> walked;
    std::vector<size_t> batches;
    size_t valueBytes = 0;
    bool ended = false;
    uint32_t endError = 0;
    std::string status;
    RefPtr<SnmpWalk> walk = new SnmpWalk;

    WalkFixture() {
        registerCallTypes();
        state->setHandler(CALL_SNMP, createSnmp());
        for (int attempt = 0; attempt < 5 && !agent.running(); ++attempt)
            agent.start(freePort());
        walk->setHandlers(
            [this](const vector<RefPtr<SnmpOidReply>>& variables) {
                batches.push_back(variables.size());
                for (const RefPtr<SnmpOidReply>& reply : variables) {
                    walked.push_back(text(reply->oid));
                    valueBytes += reply->valueString.size();
                }
            },
            [this](uint32_t error, const string& text) {
                CHECK_FALSE(ended);
                ended = true;
                endError = error;
                status = text.c_str();
            });
    }
    ~WalkFixture() {
        walk = nullptr;
        destroyNetState();
    }

    RefPtr<SnmpCallRequest> request(uint32_t version, const char* community, unsigned port) {
        RefPtr<SnmpProfile> profile(new SnmpProfile);
        profile->version = version;
        profile->community = community;
        profile->port = port;
        profile->v3Security = SNMP_LEVEL_PRIVATE;
        profile->v3AuthMethod = SNMP_DIGEST_SHA1;
        profile->v3AuthPassword = "shapassword";
        profile->v3CryptPassword = "despassword";
        profile->hash = 7;
        profile->tryCount = 3;
        // Three seconds a try: on a loaded machine snmpd and the hashing of
        // the v3 keys took longer than one, and the walk timed out.
        profile->tryTimeout = 3000;
        RefPtr<SnmpCallRequest> made(new SnmpCallRequest);
        made->address = loopback;
        made->profile = profile;
        made->tries = 0;
        made->tryTimeout = 0;
        return made;
    }

    bool run(uint32_t limit = 20000) { return runIoUntil([&] { return ended; }, limit); }
};

uint64_t datagramsSent() {
    return getTrafficCounters()[TrafficCounters::datagramsSent];
}

}  // namespace

TEST_CASE("The walk rules: what each reply means") {
    struct Case {
        const char* name;
        SnmpWalkType type;
        vector<uint32_t> start;
        uint32_t error;
        vector<vector<uint32_t>> replies;
        bool goOn;
        bool delivered;
        uint32_t endError;
        const char* status;
        vector<uint32_t> current;
    };
    const Case cases[] = {
        {"next in a walk of all", SnmpWalkType::all, {}, 0, {{1, 3, 6}}, true, true, 0, "", {1, 3, 6}},
        {"no such oid goes on", SnmpWalkType::all, {}, 2, {{1, 3, 6}}, true, true, 0, "", {1, 3, 6}},
        {"bad value goes on", SnmpWalkType::all, {}, 3, {{1, 3, 6}}, true, true, 0, "", {1, 3, 6}},
        {"another error ends with its text", SnmpWalkType::all, {}, 5, {{1, 3, 6}}, false, false, 5, "failure", {0, 0}},
        {"no variable", SnmpWalkType::all, {}, 0, {}, false, false, 0, "no response", {0, 0}},
        {"an OID that does not advance",
         SnmpWalkType::subtree,
         {1, 3},
         0,
         {{1, 3}},
         false,
         false,
         0,
         "end of mib",
         {1, 3}},
        {"an earlier OID: an agent that goes back",
         SnmpWalkType::subtree,
         {1, 3, 6, 5},
         0,
         {{1, 3, 6, 4, 9}},
         false,
         false,
         CALL_FAILED,
         "oid not increasing: .1.3.6.4.9 after .1.3.6.5",
         {1, 3, 6, 5}},
        {"a prefix of the OID asked comes before it",
         SnmpWalkType::subtree,
         {1, 3, 6, 5},
         0,
         {{1, 3, 6}},
         false,
         false,
         CALL_FAILED,
         "oid not increasing: .1.3.6 after .1.3.6.5",
         {1, 3, 6, 5}},
        {"a longer OID under the one asked advances",
         SnmpWalkType::subtree,
         {1, 3, 6},
         0,
         {{1, 3, 6, 0}},
         true,
         true,
         0,
         "",
         {1, 3, 6, 0}},
        {"inside the subtree", SnmpWalkType::subtree, {1, 3, 6}, 0, {{1, 3, 6, 1}}, true, true, 0, "", {1, 3, 6, 1}},
        {"out of the subtree", SnmpWalkType::subtree, {1, 3, 6}, 0, {{1, 3, 7}}, false, false, 0, "done", {1, 3, 7}},
        {"a short start is padded", SnmpWalkType::subtree, {1}, 0, {{1, 0, 5}}, true, true, 0, "", {1, 0, 5}},
        {"a specific OID is one get",
         SnmpWalkType::specific,
         {1, 3, 6, 1, 2, 1, 1, 1, 0},
         0,
         {{1, 3, 6, 1, 2, 1, 1, 1, 0}},
         false,
         true,
         0,
         "done",
         {1, 3, 6, 1, 2, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        SnmpWalkRules rules(c.type, c.start);
        CHECK(rules.getNext() == (c.type != SnmpWalkType::specific));
        vector<RefPtr<SnmpOidReply>> replies;
        for (const vector<uint32_t>& oid : c.replies)
            replies.push_back(variable(oid));
        RefPtr<SnmpOidReply> deliver;
        uint32_t endError = 99;
        string status;
        CHECK(rules.onReply(c.error, "failure", replies, deliver, endError, status) == c.goOn);
        CHECK(bool(deliver) == c.delivered);
        CHECK(endError == c.endError);
        CHECK(std::string(status.c_str()) == c.status);
        if (c.goOn || c.delivered)
            CHECK(text(rules.current()) == text(c.current));
    }
    // The start: a walk of all asks from .0.0, a subtree from its root.
    CHECK(text(SnmpWalkRules(SnmpWalkType::all, {1, 3, 6}).current()) == ".0.0");
    CHECK(text(SnmpWalkRules(SnmpWalkType::subtree, {1}).current()) == ".1.0");
}

TEST_CASE("The walk rules of bulk answers: used as get-next's would be, else asked again by get-next") {
    const uint32_t end = BER_END_OF_MIB_VIEW;
    struct Variable {
        vector<uint32_t> oid;
        uint32_t type;
    };
    struct Case {
        const char* name;
        SnmpWalkType type;
        vector<uint32_t> start;
        uint32_t error;
        std::vector<Variable> replies;
        bool goOn;
        size_t delivered;
        const char* status;
        // The next request: its repetitions and OID.
        uint32_t repetitions;
        vector<uint32_t> current;
    };
    // Three repetitions asked.
    const Case cases[] = {
        {"as many as asked",
         SnmpWalkType::all,
         {},
         0,
         {{{1, 3, 6, 1}, 2}, {{1, 3, 6, 2}, 2}, {{1, 3, 6, 2, 1}, 2}},
         true,
         3,
         "",
         3,
         {1, 3, 6, 2, 1}},
        {"fewer than asked", SnmpWalkType::all, {}, 0, {{{1, 3, 6, 1}, 2}}, true, 1, "", 3, {1, 3, 6, 1}},
        {"an endOfMibView ends the walk after the variables before it",
         SnmpWalkType::all,
         {},
         0,
         {{{1, 3, 6, 1}, 2}, {{1, 3, 6, 1}, end}, {{1, 3, 6, 1}, end}},
         false,
         1,
         "end of mib",
         3,
         {1, 3, 6, 1}},
        {"an endOfMibView first",
         SnmpWalkType::subtree,
         {1, 3, 6},
         0,
         {{{1, 3, 6}, end}},
         false,
         0,
         "end of mib",
         3,
         {1, 3, 6}},
        {"the walk leaves the subtree",
         SnmpWalkType::subtree,
         {1, 3, 6},
         0,
         {{{1, 3, 6, 1}, 2}, {{1, 3, 7}, 2}},
         false,
         1,
         "done",
         3,
         {1, 3, 7}},
        {"more variables than asked",
         SnmpWalkType::all,
         {},
         0,
         {{{1, 3, 6, 1}, 2}, {{1, 3, 6, 2}, 2}, {{1, 3, 6, 3}, 2}, {{1, 3, 6, 4}, 2}},
         true,
         0,
         "",
         0,
         {0, 0}},
        {"out of order", SnmpWalkType::all, {}, 0, {{{1, 3, 6, 2}, 2}, {{1, 3, 6, 1}, 2}}, true, 0, "", 0, {0, 0}},
        {"the same OID twice",
         SnmpWalkType::all,
         {},
         0,
         {{{1, 3, 6, 1}, 2}, {{1, 3, 6, 1}, 2}},
         true,
         0,
         "",
         0,
         {0, 0}},
        {"the OID asked", SnmpWalkType::subtree, {1, 3, 6}, 0, {{{1, 3, 6}, 2}}, true, 0, "", 0, {1, 3, 6}},
        {"an error status", SnmpWalkType::all, {}, 5, {{{1, 3, 6, 1}, 2}}, true, 0, "", 0, {0, 0}},
        {"no such oid", SnmpWalkType::all, {}, 2, {{{1, 3, 6, 1}, 2}}, true, 0, "", 0, {0, 0}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        SnmpWalkRules rules(c.type, c.start, 3);
        REQUIRE(rules.repetitions() == 3);
        vector<RefPtr<SnmpOidReply>> replies;
        for (const Variable& v : c.replies) {
            replies.push_back(variable(v.oid));
            replies.back()->type = v.type;
        }
        vector<RefPtr<SnmpOidReply>> delivered;
        string status;
        CHECK(rules.onBulkReply(c.error, replies, delivered, status) == c.goOn);
        CHECK(delivered.size() == c.delivered);
        for (size_t i = 0; i < delivered.size() && i < replies.size(); ++i)
            CHECK(delivered[i] == replies[i]);
        CHECK(std::string(status.c_str()) == c.status);
        CHECK(rules.repetitions() == c.repetitions);
        CHECK(text(rules.current()) == text(c.current));
    }
    // A get of one variable is never a bulk.
    CHECK(SnmpWalkRules(SnmpWalkType::specific, {1, 3, 6, 1, 0}, 3).repetitions() == 0);
}

TEST_CASE("A walk of version 2c runs on the loop's thread, asks by bulk and reads what snmpwalk reads, in batches") {
    WalkFixture f;
    REQUIRE(f.agent.running());
    uint64_t sentBefore = datagramsSent();
    SUBCASE("the fixed view, to the end of the MIB") {
        RefPtr<SnmpCallRequest> request = f.request(1, LocalSnmpAgent::fixedCommunity(), f.agent.port());
        f.walk->start(request, SnmpWalkType::all, vector<uint32_t>());
        CHECK(f.walk->onLoopThread());
        REQUIRE(f.run());
        CHECK(f.endError == 0);
        CHECK(f.status == "end of mib");
        std::vector<std::string> reference = snmpwalk("-v2c -c fixed", f.agent.port(), ".1");
        REQUIRE(reference.size() > 100);
        CHECK(firstDifference(f.walked, reference) == "");
        CHECK(f.batches.size() < f.walked.size());
        CHECK(f.walk->variableCount() == f.walked.size());
        // Many variables a request (a long value leaves room for fewer).
        CHECK(datagramsSent() - sentBefore < f.walked.size() / 10);
    }
    SUBCASE("the system group, which ends where the subtree does") {
        RefPtr<SnmpCallRequest> request = f.request(1, "public", f.agent.port());
        f.walk->start(request, SnmpWalkType::subtree, systemGroup);
        REQUIRE(f.run());
        CHECK(f.status == "done");
        CHECK(f.walked == snmpwalk("-v2c -c public", f.agent.port(), ".1.3.6.1.2.1.1"));
        CHECK(datagramsSent() - sentBefore < f.walked.size() / 10);
    }
    SUBCASE("one specific variable by a get") {
        RefPtr<SnmpCallRequest> request = f.request(1, "public", f.agent.port());
        f.walk->start(request, SnmpWalkType::specific, vector<uint32_t>{1, 3, 6, 1, 2, 1, 1, 5, 0});
        REQUIRE(f.run());
        CHECK(f.status == "done");
        CHECK(f.walked == std::vector<std::string>{".1.3.6.1.2.1.1.5.0"});
    }
}

TEST_CASE("A walk of version 1 asks by get-next and ends at the agent's noSuchName with the end of the MIB") {
    WalkFixture f;
    REQUIRE(f.agent.running());
    uint64_t sentBefore = datagramsSent();
    RefPtr<SnmpCallRequest> request = f.request(0, LocalSnmpAgent::fixedCommunity(), f.agent.port());
    f.walk->start(request, SnmpWalkType::all, vector<uint32_t>());
    REQUIRE(f.run());
    CHECK(f.status == "end of mib");
    std::vector<std::string> reference = snmpwalk("-v1 -c fixed", f.agent.port(), ".1");
    REQUIRE(reference.size() > 100);
    CHECK(firstDifference(f.walked, reference) == "");
    // A request a variable, and the last that found none.
    CHECK(datagramsSent() - sentBefore >= f.walked.size() + 1);
}

TEST_CASE("A walk of version 3 steps through the SNMP handler by bulk and reads the same variables") {
    WalkFixture f;
    REQUIRE(f.agent.running());
    uint64_t sentBefore = datagramsSent();
    RefPtr<SnmpCallRequest> request = f.request(3, "shadesuser", f.agent.port());
    f.walk->start(request, SnmpWalkType::subtree, systemGroup);
    CHECK_FALSE(f.walk->onLoopThread());
    REQUIRE(f.run());
    CHECK(f.status == "done");
    std::vector<std::string> reference = snmpwalk("-v2c -c public", f.agent.port(), ".1.3.6.1.2.1.1");
    REQUIRE(reference.size() > snmpBulkRepetitions);
    CHECK(f.walked == reference);
    // The engine's discovery, then a bulk a step.
    CHECK(datagramsSent() - sentBefore < f.walked.size() / 10 + 2);
}

TEST_CASE("A walk nobody answers ends with the time-out after its tries") {
    WalkFixture f;
    RefPtr<UDP> silent = createUdpSocket();
    REQUIRE(silent->bind(0));
    int heard = 0;
    silent->setReceiveCallback([&](const UdpPacket&) { ++heard; });
    RefPtr<SnmpCallRequest> request = f.request(1, "public", silent->localPort());
    request->tries = 3;
    request->tryTimeout = 100;
    f.walk->start(request, SnmpWalkType::all, vector<uint32_t>());
    REQUIRE(f.run(3000));
    CHECK(f.endError == CALL_TIMEOUT);
    CHECK(f.status == "timeout");
    CHECK(f.walked.empty());
    runIoUntil([&] { return heard >= 3; }, 500);
    CHECK(heard == 3);
}

TEST_CASE("A walk that cannot start ends after start returns; a stopped walk says nothing more") {
    WalkFixture f;
    SUBCASE("no profile") {
        RefPtr<SnmpCallRequest> request(new SnmpCallRequest);
        request->address = loopback;
        f.walk->start(request, SnmpWalkType::all, vector<uint32_t>());
        CHECK_FALSE(f.ended);
        REQUIRE(f.run(1000));
        CHECK(f.endError == CALL_FAILED);
        CHECK(f.status == "no profile");
    }
    SUBCASE("stopped on its first batch") {
        REQUIRE(f.agent.running());
        RefPtr<SnmpCallRequest> request = f.request(1, "public", f.agent.port());
        f.walk->setHandlers([&](const vector<RefPtr<SnmpOidReply>>&) { f.walk->stop(); },
            [&](uint32_t, const string&) { f.ended = true; });
        f.walk->start(request, SnmpWalkType::all, vector<uint32_t>());
        runIoUntil([&] { return !f.walk->walking(); }, 5000);
        CHECK_FALSE(f.walk->walking());
        runIoUntil([] { return false; }, 100);
        CHECK_FALSE(f.ended);
    }
}

TEST_CASE("A hostile agent ends the walk cleanly") {
    WalkFixture f;
    HostileSnmpAgent hostile;
    const vector<uint32_t> a{1, 3, 6, 1, 2, 1, 1, 1, 0}, b{1, 3, 6, 1, 2, 1, 1, 2, 0}, c{1, 3, 6, 1, 2, 1, 1, 3, 0};
    struct Case {
        const char* name;
        HostileSnmpAgent::Script script;
        uint32_t delay;
        uint32_t endError;
        const char* status;
        size_t rows;
        // A loaded machine can hold a late answer back for a while: the
        // case that counts on one arriving within the tries leaves room.
        uint32_t tryTimeout = 100;
    };
    const Case cases[] = {
        {"it loops back to an earlier variable", HostileSnmpAgent::steps({a, b, c, a, b}), 0, CALL_FAILED,
            "oid not increasing: .1.3.6.1.2.1.1.1.0 after .1.3.6.1.2.1.1.3.0", 3},
        {"it goes backwards", HostileSnmpAgent::steps({c, b}), 0, CALL_FAILED,
            "oid not increasing: .1.3.6.1.2.1.1.2.0 after .1.3.6.1.2.1.1.3.0", 1},
        {"it repeats the OID asked", HostileSnmpAgent::steps({a, a}), 0, 0, "end of mib", 1},
        {"it answers after the first try, within the tries",
            [&](const vector<uint32_t>& asked, bool, HostileSnmpAgent::Answer& answer) {
                answer.oid = asked == a || asked == b ? b : a;
                return true;
            },
            600, 0, "end of mib", 2, 400},
        {"it answers after all the tries", HostileSnmpAgent::steps({a}), 450, CALL_TIMEOUT, "timeout", 0},
        {"it sends values as large as a datagram carries",
            [&](const vector<uint32_t>& asked, bool, HostileSnmpAgent::Answer& answer) {
                if (asked.size() > 2 && asked[2] == 7)
                    return false;
                answer.oid = asked.size() > 2 && asked[2] == 6 ? vector<uint32_t>{1, 3, 7} : a;
                answer.text = std::string(60000, 'x');
                return true;
            },
            0, CALL_TIMEOUT, "timeout", 2},
    };
    size_t hugeRows = 0;
    for (const Case& c : cases) {
        INFO(c.name);
        hostile.setScript(c.script);
        hostile.setDelay(c.delay);
        f.walked.clear();
        f.ended = false;
        RefPtr<SnmpCallRequest> request = f.request(1, "public", hostile.port());
        request->tries = 3;
        request->tryTimeout = c.tryTimeout;
        f.walk->start(request, SnmpWalkType::all, vector<uint32_t>());
        REQUIRE(f.run(6000));
        CHECK(f.endError == c.endError);
        CHECK(f.status == c.status);
        CHECK(f.walked.size() == c.rows);
        hugeRows += f.valueBytes / 60000;
        f.valueBytes = 0;
    }
    // Both large values came whole.
    CHECK(hugeRows == 2);
}

TEST_CASE("An agent that answers bulks badly is walked by get-next, and reads as get-next reads") {
    WalkFixture f;
    HostileSnmpAgent hostile;
    // Sixty variables; get-next answers the one after the OID asked, and
    // past the last the OID asked with endOfMibView.
    std::vector<vector<uint32_t>> view;
    for (uint32_t i = 1; i <= 60; ++i)
        view.push_back({1, 3, 6, 1, 4, 1, 99, i / 10, i % 10, 0});
    auto next = [&](const vector<uint32_t>& asked, HostileSnmpAgent::Answer& answer) {
        size_t at = 0;
        while (at < view.size() && !std::lexicographical_compare(asked.begin(), asked.end(), view[at].begin(),
                                       view[at].end()))
            ++at;
        answer.oid = at < view.size() ? view[at] : asked;
        answer.endOfMibView = at == view.size();
        answer.number = int32_t(at);
    };
    hostile.setScript([&](const vector<uint32_t>& asked, bool, HostileSnmpAgent::Answer& answer) {
        next(asked, answer);
        return true;
    });
    // The n variables after the OID asked, as an agent answers a bulk.
    auto bulk = [&](const vector<uint32_t>& asked, uint32_t n) {
        std::vector<HostileSnmpAgent::Answer> answers;
        vector<uint32_t> from = asked;
        for (uint32_t i = 0; i < n; ++i) {
            answers.emplace_back();
            next(from, answers.back());
            from = answers.back().oid;
            if (answers.back().endOfMibView)
                break;
        }
        return answers;
    };
    std::vector<std::string> all;
    for (const vector<uint32_t>& oid : view)
        all.push_back(text(oid));
    struct Case {
        const char* name;
        HostileSnmpAgent::BulkScript script;
        // Bulk requests the walk sends: all of them, or only the first.
        bool keepsBulk;
    };
    const Case cases[] = {
        {"it answers as many as asked", [&](const vector<uint32_t>& asked, uint32_t n,
                                            std::vector<HostileSnmpAgent::Answer>& answers, int32_t&) {
             answers = bulk(asked, n);
             return true;
         },
            true},
        {"it answers fewer than asked", [&](const vector<uint32_t>& asked, uint32_t n,
                                            std::vector<HostileSnmpAgent::Answer>& answers, int32_t&) {
             answers = bulk(asked, n / 3);
             return true;
         },
            true},
        {"it answers more than asked", [&](const vector<uint32_t>& asked, uint32_t n,
                                           std::vector<HostileSnmpAgent::Answer>& answers, int32_t&) {
             answers = bulk(asked, n + 5);
             return true;
         },
            false},
        {"it answers out of order", [&](const vector<uint32_t>& asked, uint32_t n,
                                        std::vector<HostileSnmpAgent::Answer>& answers, int32_t&) {
             answers = bulk(asked, n);
             if (answers.size() > 3)
                 std::swap(answers[1], answers[2]);
             return true;
         },
            false},
        {"it answers a variable twice", [&](const vector<uint32_t>& asked, uint32_t n,
                                            std::vector<HostileSnmpAgent::Answer>& answers, int32_t&) {
             answers = bulk(asked, n - 1);
             HostileSnmpAgent::Answer again = answers[1];
             answers.insert(answers.begin() + 1, again);
             return true;
         },
            false},
        {"it answers with an error status", [&](const vector<uint32_t>& asked, uint32_t,
                                                std::vector<HostileSnmpAgent::Answer>& answers, int32_t& error) {
             answers.resize(1);
             answers[0].oid = asked;
             error = 5;
             return true;
         },
            false},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        hostile.setBulkScript(c.script);
        f.walked.clear();
        f.ended = false;
        unsigned requestsBefore = hostile.requestCount();
        unsigned bulksBefore = hostile.bulkRequestCount();
        RefPtr<SnmpCallRequest> request = f.request(1, "public", hostile.port());
        f.walk->start(request, SnmpWalkType::all, vector<uint32_t>());
        REQUIRE(f.run(5000));
        CHECK(f.endError == 0);
        CHECK(f.status == "end of mib");
        CHECK(firstDifference(f.walked, all) == "");
        unsigned requests = hostile.requestCount() - requestsBefore;
        unsigned bulks = hostile.bulkRequestCount() - bulksBefore;
        if (c.keepsBulk) {
            CHECK(bulks == requests);
            CHECK(requests < 30);
        } else {
            // The bulk not trusted, then a get-next a variable and one past
            // the last.
            CHECK(bulks == 1);
            CHECK(requests == 1 + 61);
        }
    }
}
