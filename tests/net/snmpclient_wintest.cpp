// The SNMP handler over a real socket against snmpd on a loopback port:
// get, get-next and a short walk in versions 1 and 2c and in every version
// 3 mode (none, MD5, SHA-1, MD5+DES, SHA-1+DES), and the Reports of an
// unknown user and of a wrong password.

#include <winsock2.h>
#include <windows.h>

#include "net/snmpclient.h"

#include "base/handlemanager.h"
#include "base/log.h"
#include "base/log_capture.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "localsnmpagent.h"
#include "net/ber.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/oid.h"
#include "net/snmpprofile.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const uint32_t snmpClientLoopback = htonl(INADDR_LOOPBACK);
const vector<uint32_t> sysDescr = {1, 3, 6, 1, 2, 1, 1, 1, 0};
const vector<uint32_t> systemGroup = {1, 3, 6, 1, 2, 1, 1};

unsigned snmpClientFreePort() {
    RefPtr<UDP> probe = createUdpSocket();
    probe->bind(0);
    return probe->localPort();
}

struct SnmpClientOutcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    vector<RefPtr<SnmpOidReply>> replies;
};

struct Mode {
    const char* name;
    uint32_t version;
    const char* user;
    uint32_t level;
    uint32_t digest;
    const char* authPassword;
    const char* privacyPassword;
};

const Mode modes[] = {
    {"v1", 0, "public", 0, 0, "", ""},
    {"v2c", 1, "public", 0, 0, "", ""},
    {"v3 none", 3, "noauthuser", SNMP_LEVEL_NONE, 0, "", ""},
    {"v3 md5", 3, "md5user", SNMP_LEVEL_AUTHENTICATE, SNMP_DIGEST_MD5, "md5password", ""},
    {"v3 sha1", 3, "shauser", SNMP_LEVEL_AUTHENTICATE, SNMP_DIGEST_SHA1, "shapassword", ""},
    {"v3 md5+des", 3, "md5desuser", SNMP_LEVEL_PRIVATE, SNMP_DIGEST_MD5, "md5password", "despassword"},
    {"v3 sha1+des", 3, "shadesuser", SNMP_LEVEL_PRIVATE, SNMP_DIGEST_SHA1, "shapassword", "despassword"},
};

struct AgentFixture {
    ProcessGlobals globals;
    HandleManager loop;
    NetState* state = createNetState();
    RefPtr<Snmp> snmp = createSnmp();
    LocalSnmpAgent agent;
    uint32_t nextHash = 1;

    AgentFixture() {
        registerCallTypes();
        state->setHandler(CALL_SNMP, snmp);
        for (int attempt = 0; attempt < 5 && !agent.running(); ++attempt)
            agent.start(snmpClientFreePort());
        REQUIRE_MESSAGE(agent.running(), "snmpd did not start (package snmpd, tools/setup)");
    }
    ~AgentFixture() { destroyNetState(); }

    bool runUntil(const function<bool()>& condition, uint32_t limit = 10000) {
        bool expired = false;
        RefPtr<Timer> guard = new Timer(limit, [&] { expired = true; });
        loop.runModalLoop([&] { return expired || condition(); });
        return condition();
    }

    RefPtr<SnmpProfile> profile(const Mode& mode) {
        RefPtr<SnmpProfile> made(new SnmpProfile);
        made->version = mode.version;
        made->community = mode.user;
        made->port = agent.port();
        made->v3Security = mode.level;
        made->v3AuthMethod = mode.digest;
        made->v3AuthPassword = mode.authPassword;
        made->v3CryptMethod = 0;
        made->v3CryptPassword = mode.privacyPassword;
        made->hash = nextHash++;
        made->tryCount = 3;
        made->tryTimeout = 1000;
        return made;
    }

    SnmpClientOutcome get(SnmpProfile* settings, const vector<uint32_t>& oid, bool next, uint32_t bulk = 0) {
        return get(settings, std::vector<vector<uint32_t>>{oid}, next, bulk);
    }

    SnmpClientOutcome get(SnmpProfile* settings, const std::vector<vector<uint32_t>>& oids, bool next,
                          uint32_t bulk = 0) {
        RefPtr<SnmpCallRequest> request(static_cast<SnmpCallRequest*>(snmp->newRequest().get()));
        request->address = snmpClientLoopback;
        request->profile = settings;
        request->getNext = next;
        request->bulkRepetitions = bulk;
        request->tryTimeout = 1000;
        for (const vector<uint32_t>& oid : oids) {
            RefPtr<SnmpOidRequest> item(new SnmpOidRequest);
            item->oid = oid;
            request->oids.push_back(item);
        }
        SnmpClientOutcome outcome;
        RefPtr<CallReply> reply = state->call(request.get(), [&outcome](CallReply* done) {
            ++outcome.calls;
            outcome.error = done->error;
            outcome.errorString = text(done->errorString);
            outcome.replies = static_cast<SnmpCallReply*>(done)->replies;
        });
        REQUIRE(reply);
        REQUIRE(runUntil([&] { return outcome.calls > 0; }, 12000));
        return outcome;
    }
};

// The size of a version 2c GetRequest with the community "public" as the
// handler encodes it, with a request id of two bytes.
size_t v2cRequestSize(const std::vector<vector<uint32_t>>& oids) {
    OutStream out;
    out.openSequence();
    out.putInt(1);
    out.putString(string("public"));
    out.openSequence(BER_GET_REQUEST);
    out.putUnsigned(1000, BER_INTEGER);
    out.putErrorStatus(0);
    out.putErrorIndex(0);
    out.openSequence();
    for (const vector<uint32_t>& oid : oids) {
        out.openSequence();
        out.putOid(oid);
        out.putNull();
        out.closeSequence();
    }
    out.closeSequence();
    out.closeSequence();
    out.closeSequence();
    return out.size();
}

// OIDs whose request takes about `size` bytes (a few less).
std::vector<vector<uint32_t>> oidsOfRequestSize(size_t size) {
    // Trying sizes beyond what can be encoded logs.
    LogCapture quiet(debugLog());
    vector<uint32_t> full(128, 1);
    full[1] = 3;
    std::vector<vector<uint32_t>> oids;
    for (;;) {
        oids.push_back(full);
        if (v2cRequestSize(oids) > size)
            break;
    }
    while (v2cRequestSize(oids) > size)
        oids.back().pop_back();
    return oids;
}

bool startsWith(const vector<uint32_t>& oid, const vector<uint32_t>& prefix) {
    if (oid.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (oid[i] != prefix[i])
            return false;
    return true;
}

}  // namespace

TEST_CASE("snmpd: get, get-next, a walk of the system group and a bulk of it in every version and security mode") {
    AgentFixture f;
    for (const Mode& mode : modes) {
        CAPTURE(mode.name);
        RefPtr<SnmpProfile> settings = f.profile(mode);
        SnmpClientOutcome get = f.get(settings.get(), sysDescr, false);
        CHECK(get.error == 0);
        CHECK(get.errorString == "unknown");
        REQUIRE(get.replies.size() == 1);
        CHECK(get.replies[0]->type == BER_OCTET_STRING);
        CHECK(get.replies[0]->valueString.size() > 0);

        SnmpClientOutcome next = f.get(settings.get(), systemGroup, true);
        CHECK(next.error == 0);
        REQUIRE(next.replies.size() == 1);
        CHECK(next.replies[0]->oid == sysDescr);

        vector<uint32_t> cursor = systemGroup;
        std::vector<std::string> walked;
        int steps = 0;
        for (; steps < 40; ++steps) {
            SnmpClientOutcome step = f.get(settings.get(), cursor, true);
            REQUIRE(step.error == 0);
            REQUIRE(step.replies.size() == 1);
            if (!startsWith(step.replies[0]->oid, systemGroup))
                break;
            CHECK(oidToDotted(cursor) != oidToDotted(step.replies[0]->oid));
            cursor = step.replies[0]->oid;
            walked.push_back(text(oidToDotted(cursor)));
        }
        CHECK(steps >= 7);
        CHECK(steps < 40);

        // A bulk of seven reads what seven get-nexts read; version 1 has
        // no bulk and asks by get-next.
        SnmpClientOutcome bulk = f.get(settings.get(), systemGroup, true, 7);
        CHECK(bulk.error == 0);
        std::vector<std::string> bulked;
        for (const RefPtr<SnmpOidReply>& reply : bulk.replies)
            bulked.push_back(text(oidToDotted(reply->oid)));
        walked.resize(mode.version == 0 ? 1 : 7);
        CHECK(bulked == walked);
    }
}

TEST_CASE(
    "snmpd: Reports of an unknown user and a wrong password end the call saying the authentication failed, with the profile; a wrong privacy password gets no answer") {
    AgentFixture f;
    Mode unknown = {"unknown", 3, "nobody", SNMP_LEVEL_NONE, 0, "", ""};
    RefPtr<SnmpProfile> nobody = f.profile(unknown);
    SnmpClientOutcome first = f.get(nobody.get(), sysDescr, false);
    CHECK(first.error == CALL_FAILED);
    // A profile without a name (one a test or a tool made) is not named.
    CHECK(first.errorString == "authentication failed: unknown user name");

    Mode wrong = {"wrong", 3, "shauser", SNMP_LEVEL_AUTHENTICATE, SNMP_DIGEST_SHA1, "not-the-password", ""};
    RefPtr<SnmpProfile> badPassword = f.profile(wrong);
    badPassword->name = "branch v3";
    SnmpClientOutcome second = f.get(badPassword.get(), sysDescr, false);
    CHECK(second.error == CALL_FAILED);
    CHECK(second.errorString ==
          "authentication failed with profile \xE2\x81\xA8" "branch v3\xE2\x81\xA9: wrong digest (a wrong password?)");

    Mode badKey = {"bad key", 3, "shadesuser", SNMP_LEVEL_PRIVATE, SNMP_DIGEST_SHA1, "shapassword", "wrongprivacy"};
    RefPtr<SnmpProfile> badPrivacy = f.profile(badKey);
    // This agent counts the failed decryption but sends no Report for it:
    // the call ends by its time-out.
    SnmpClientOutcome third = f.get(badPrivacy.get(), sysDescr, false);
    CHECK(third.error == CALL_TIMEOUT);
    CHECK(third.replies.empty());
}

TEST_CASE("snmpd: a request too large for a datagram or for its encoding ends at once") {
    AgentFixture f;
    RefPtr<SnmpProfile> settings = f.profile(modes[1]);
    // A datagram carries at most 65,507 bytes over IPv4: the socket refuses
    // this one, and the call ends with the socket's error, not its time-out.
    std::vector<vector<uint32_t>> tooLarge = oidsOfRequestSize(65520);
    CHECK(v2cRequestSize(tooLarge) > 65515);
    SnmpClientOutcome refused = f.get(settings.get(), tooLarge, false);
    CHECK(refused.error == CALL_FAILED);
    CHECK(refused.errorString.find("send failed: ") == 0);
    CHECK(refused.errorString.find(" (10040)") != std::string::npos);

    // Lengths of more than two bytes are not written.
    vector<uint32_t> longest(128, 0xFFFFFFFFu);
    longest[0] = 1;
    longest[1] = 3;
    SnmpClientOutcome unencodable = f.get(settings.get(), std::vector<vector<uint32_t>>(103, longest), false);
    CHECK(unencodable.error == CALL_FAILED);
    CHECK(unencodable.errorString == "could not create request packet");

    // The handler goes on as before.
    SnmpClientOutcome answered = f.get(settings.get(), sysDescr, false);
    CHECK(answered.error == 0);
    CHECK(answered.replies.size() == 1);
}
