// The SNMP handler against a scripted socket: what it sends and when, how
// it matches answers (request id, agent address and port, community,
// security level), what it reads from them, and how version 3 Reports end
// or resend a call.

#include "net/snmpclient.h"

#include "base/log.h"
#include "base/log_capture.h"
#include "callfixture.h"
#include "net/ber.h"
#include "net/calltypes.h"
#include "net/snmpprofile.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const uint32_t agentAddress = 0x0100007F;  // 127.0.0.1
const uint32_t otherAddress = 0x0200007F;  // 127.0.0.2
const uint32_t agentPort = 1161;
const vector<uint32_t> sysDescr = {1, 3, 6, 1, 2, 1, 1, 1, 0};
const vector<uint8_t> engineId = {0x80, 0, 0x1F, 0x88, 0x80, 1, 2, 3, 4};

class SnmpSocket : public UDP {
public:
    std::vector<std::vector<uint8_t>> sent;
    function<void(const UdpPacket&)> callback;
    // Sends fail while set, as a socket does with no route to the agent.
    bool refuse = false;

    bool bind(uint32_t) override { return true; }
    bool connect(uint32_t, uint32_t) override { return true; }
    bool send(const void*, size_t) override { return false; }
    bool sendTo(const void* data, size_t length, uint32_t address, uint32_t port) override {
        CHECK(address == agentAddress);
        CHECK(port == agentPort);
        if (refuse)
            return false;
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        sent.push_back(std::vector<uint8_t>(bytes, bytes + length));
        return true;
    }
    void setReceiveCallback(const function<void(const UdpPacket&)>& receive) override { callback = receive; }
    uint32_t localPort() override { return 40000; }

    void deliver(const vector<uint8_t>& bytes, uint32_t address = agentAddress, uint32_t port = agentPort) {
        UdpPacket packet = {false, int32_t(bytes.size()), bytes.data(), address, port};
        callback(packet);
    }
};

struct SnmpOutcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    vector<RefPtr<SnmpOidReply>> replies;
};

// The request id (version 1/2c) or message id (version 3) of a sent message.
uint32_t sentId(const std::vector<uint8_t>& bytes) {
    InStream in(bytes.data(), bytes.size());
    int32_t version = 0;
    REQUIRE(in.enterSequence());
    REQUIRE(in.getInt(version));
    uint32_t id = 0;
    if (version == 3) {
        SnmpV3Header header;
        REQUIRE(readHeader(in, header));
        return uint32_t(header.messageId) - 1;
    }
    string community;
    REQUIRE(in.getString(community));
    REQUIRE(in.enterSequence());
    REQUIRE(in.getInt(id));
    return id;
}

typedef std::function<void(OutStream&)> Bindings;

void putPdu(OutStream& out, uint8_t tag, uint32_t requestId, uint32_t status, const Bindings& bindings) {
    out.openSequence(tag);
    out.putUnsigned(requestId, BER_INTEGER);
    out.putErrorStatus(status);
    out.putErrorIndex(0);
    out.openSequence();
    if (bindings)
        bindings(out);
    out.closeSequence();
    out.closeSequence();
}

vector<uint8_t> communityMessage(int version, const char* community, uint32_t requestId, uint32_t status,
    const Bindings& bindings, uint8_t tag = BER_RESPONSE) {
    OutStream out;
    out.openSequence();
    out.putInt(version);
    out.putString(string(community));
    putPdu(out, tag, requestId, status, bindings);
    out.closeSequence();
    return out.bytes();
}

// A version 3 message from the agent; authenticated when keys are given.
vector<uint8_t> v3Message(uint32_t messageId, uint8_t tag, const char* user, const SnmpUserKeys* keys,
    const Bindings& bindings, int32_t engineTime = 100) {
    SnmpV3Header header;
    header.messageId = int32_t(messageId);
    header.maximumSize = 1500;
    header.flags = keys ? SNMP_FLAG_AUTHENTICATE : 0;
    header.securityModel = 3;
    header.engineId = engineId;
    header.engineBoots = 1;
    header.engineTime = engineTime;
    header.userName = user;
    if (keys)
        header.authParameters.resize(snmpAuthParametersLength, 0);
    OutStream out;
    out.openSequence();
    out.putInt(3);
    writeHeader(out, header);
    putPdu(out, tag, messageId - 1, 0, bindings);
    out.closeSequence();
    out.closeSequence();
    if (keys)
        REQUIRE(authenticate(out, *keys));
    return out.bytes();
}

Bindings binding(const vector<uint32_t>& oid, const std::function<void(OutStream&)>& value) {
    return [oid, value](OutStream& out) {
        out.openSequence();
        out.putOid(oid);
        value(out);
        out.closeSequence();
    };
}

Bindings usmStat(uint32_t statistic) {
    return binding({1, 3, 6, 1, 6, 3, 15, 1, 1, statistic, 0},
                   [](OutStream& out) { out.putUnsigned(1, BER_COUNTER32); });
}

struct SnmpFixture : CallFixture {
    SnmpSocket* socket;
    RefPtr<Snmp> snmp;

    SnmpFixture() : socket(new SnmpSocket), snmp(new Snmp(socket)) { state->setHandler(CALL_SNMP, snmp.get()); }

    RefPtr<SnmpProfile> profile(uint32_t version, const char* community) {
        RefPtr<SnmpProfile> made(new SnmpProfile);
        made->version = version;
        made->community = community;
        made->port = agentPort;
        made->hash = 77;
        made->tryCount = 3;
        made->tryTimeout = 3000;
        return made;
    }

    RefPtr<CallReply> start(SnmpProfile* settings, SnmpOutcome& outcome, const vector<uint32_t>& oid = sysDescr,
        size_t copies = 1) {
        RefPtr<SnmpCallRequest> request(static_cast<SnmpCallRequest*>(snmp->newRequest().get()));
        request->address = agentAddress;
        request->profile = settings;
        for (size_t i = 0; i < copies; ++i) {
            RefPtr<SnmpOidRequest> item(new SnmpOidRequest);
            item->oid = oid;
            request->oids.push_back(item);
        }
        return state->call(request.get(), [&outcome](CallReply* reply) {
            SnmpCallReply* snmpReply = static_cast<SnmpCallReply*>(reply);
            ++outcome.calls;
            outcome.error = reply->error;
            outcome.errorString = text(reply->errorString);
            outcome.replies = snmpReply->replies;
        });
    }
};

}  // namespace

TEST_CASE("snmp: a v2c get sends at 0, 3000 and 6000 ms and times out at 10000") {
    SnmpFixture fixture;
    SnmpOutcome outcome;
    RefPtr<SnmpProfile> settings = fixture.profile(1, "public");
    RefPtr<CallReply> reply = fixture.start(settings.get(), outcome);
    CHECK(fixture.socket->sent.size() == 1);
    fixture.advance(2999);
    CHECK(fixture.socket->sent.size() == 1);
    fixture.advance(1);
    CHECK(fixture.socket->sent.size() == 2);
    fixture.advance(3000);
    CHECK(fixture.socket->sent.size() == 3);
    fixture.advance(3999);
    CHECK(outcome.calls == 0);
    fixture.advance(1);
    CHECK(outcome.calls == 1);
    CHECK(outcome.error == CALL_TIMEOUT);
    CHECK(fixture.socket->sent.size() == 3);
}

TEST_CASE("snmp: answers count only from the agent's address and port, with its community") {
    SnmpFixture fixture;
    SnmpOutcome outcome;
    RefPtr<SnmpProfile> settings = fixture.profile(1, "public");
    RefPtr<CallReply> reply = fixture.start(settings.get(), outcome);
    uint32_t id = sentId(fixture.socket->sent.back());
    Bindings value = binding(sysDescr, [](OutStream& out) { out.putString(string("box")); });
    LogCapture log(debugLog());
    fixture.socket->deliver(communityMessage(1, "public", id, 0, value), otherAddress);
    fixture.socket->deliver(communityMessage(1, "public", id, 0, value), agentAddress, agentPort + 1);
    fixture.socket->deliver(communityMessage(1, "privat", id, 0, value));
    fixture.socket->deliver(communityMessage(0, "public", id, 0, value));
    fixture.socket->deliver(communityMessage(1, "public", id, 0, nullptr));
    fixture.advance(0);
    CHECK(outcome.calls == 0);
    CHECK(log.text().find("address mismatch") != std::string::npos);
    CHECK(log.text().find("port mismatch") != std::string::npos);
    CHECK(log.text().find("community mismatch") != std::string::npos);
    CHECK(log.text().find("wrong version") != std::string::npos);
    fixture.socket->deliver(communityMessage(1, "public", id, 0, value));
    CHECK(outcome.calls == 1);
    CHECK(outcome.error == 0);
    REQUIRE(outcome.replies.size() == 1);
    CHECK(text(outcome.replies[0]->valueString) == "box");
    CHECK(outcome.replies[0]->type == BER_OCTET_STRING);
}

TEST_CASE("snmp: values by type, an error status and an unreadable value") {
    SnmpFixture fixture;
    SnmpOutcome outcome;
    RefPtr<SnmpProfile> settings = fixture.profile(0, "public");
    RefPtr<CallReply> reply = fixture.start(settings.get(), outcome);
    uint32_t id = sentId(fixture.socket->sent.back());
    Bindings values = [](OutStream& out) {
        binding({1, 3, 1}, [](OutStream& o) { o.putUnsigned(4000000000u, BER_COUNTER32); })(out);
        binding({1, 3, 2}, [](OutStream& o) { o.putString(string("\x0A\x00\x00\x01", 4), BER_IP_ADDRESS); })(out);
        binding({1, 3, 3}, [](OutStream& o) { o.putU64(0x123456789ull); })(out);
        binding({1, 3, 4}, [](OutStream& o) { o.putOid({1, 3, 6, 1}); })(out);
        binding({1, 3, 5}, [](OutStream& o) { o.putNull(0x81); })(out);
    };
    fixture.socket->deliver(communityMessage(0, "public", id, 2, values));
    CHECK(outcome.calls == 1);
    CHECK(outcome.error == 2);
    CHECK(outcome.errorString == "no such oid");
    REQUIRE(outcome.replies.size() == 5);
    CHECK(outcome.replies[0]->valueNumber == 4000000000u);
    CHECK(outcome.replies[1]->valueIP == 0x0100000A);
    CHECK(outcome.replies[2]->valueBigNumber == 0x123456789ull);
    CHECK(outcome.replies[3]->valueOid == vector<uint32_t>{1, 3, 6, 1});
    CHECK(outcome.replies[4]->type == 0x81);

    SnmpOutcome second;
    RefPtr<CallReply> other = fixture.start(settings.get(), second);
    id = sentId(fixture.socket->sent.back());
    LogCapture log(debugLog());
    fixture.socket->deliver(communityMessage(0, "public", id, 0,
        binding({1, 3, 2}, [](OutStream& o) { o.putString(string("\x0A\x00\x01", 3), BER_IP_ADDRESS); })));
    CHECK(second.calls == 1);
    CHECK(second.error == 3);
    CHECK(log.text().find("bad ip size") != std::string::npos);
}

TEST_CASE("snmp: bad requests fail at once and send nothing") {
    SnmpFixture fixture;
    RefPtr<SnmpProfile> v2 = fixture.profile(1, "public");
    RefPtr<SnmpProfile> none = fixture.profile(uint32_t(-1), "public");
    RefPtr<SnmpProfile> shortPassword = fixture.profile(3, "user");
    shortPassword->v3Security = SNMP_LEVEL_AUTHENTICATE;
    shortPassword->v3AuthPassword = "secret7";
    struct Case {
        SnmpProfile* settings;
        vector<uint32_t> oid;
        const char* text;
    } cases[] = {
        {v2.get(), {1, 40, 1}, "bad oid in request"},
        {v2.get(), {3, 1}, "bad oid in request"},
        {v2.get(), {1}, "bad oid in request"},
        {none.get(), sysDescr, "bad profile version"},
        {nullptr, sysDescr, "no profile"},
        {shortPassword.get(), sysDescr, nullptr},
    };
    for (const Case& item : cases) {
        SnmpOutcome outcome;
        RefPtr<CallReply> reply = fixture.start(item.settings, outcome, item.oid);
        fixture.advance(0);
        CHECK(outcome.calls == 1);
        CHECK(outcome.error == CALL_FAILED);
        if (item.text)
            CHECK(outcome.errorString == item.text);
        else
            CHECK(outcome.errorString.find("password") != std::string::npos);
    }
    CHECK(fixture.socket->sent.empty());
    CHECK(fixture.snmp->peerCount() == 0);
}

TEST_CASE("snmp: v3 discovery is shared, Reports end calls or resend once, and levels are enforced") {
    SnmpFixture fixture;
    RefPtr<SnmpProfile> settings = fixture.profile(3, "alice");
    settings->name = "lab v3";
    settings->v3Security = SNMP_LEVEL_AUTHENTICATE;
    settings->v3AuthMethod = SNMP_DIGEST_SHA1;
    settings->v3AuthPassword = "maplesyrup";
    // A Report that ends a call says so, with the profile's name isolated.
    const std::string failed = "authentication failed with profile \xE2\x81\xA8lab v3\xE2\x81\xA9: ";
    SnmpUserKeys agentKeys;
    REQUIRE(makeUserKeys(agentKeys, SNMP_LEVEL_AUTHENTICATE, SNMP_DIGEST_SHA1,
        passwordToKey("maplesyrup", SNMP_DIGEST_SHA1), vector<uint8_t>(), engineId));

    SnmpOutcome first;
    SnmpOutcome second;
    RefPtr<CallReply> one = fixture.start(settings.get(), first);
    RefPtr<CallReply> two = fixture.start(settings.get(), second);
    REQUIRE(fixture.socket->sent.size() == 1);
    uint32_t discovery = sentId(fixture.socket->sent[0]);
    fixture.socket->deliver(v3Message(discovery + 1, BER_REPORT, "", nullptr, usmStat(4)));
    REQUIRE(fixture.socket->sent.size() == 3);
    uint32_t firstId = sentId(fixture.socket->sent[1]);
    uint32_t secondId = sentId(fixture.socket->sent[2]);
    CHECK(fixture.snmp->cachedKeyCount() == 2);

    Bindings value = binding(sysDescr, [](OutStream& out) { out.putString(string("box")); });
    LogCapture log(debugLog());
    // Below the level: an unauthenticated Response, and one from elsewhere.
    fixture.socket->deliver(v3Message(firstId + 1, BER_RESPONSE, "alice", nullptr, value));
    fixture.socket->deliver(v3Message(firstId + 1, BER_RESPONSE, "alice", &agentKeys, value), otherAddress);
    CHECK(first.calls == 0);
    CHECK(log.text().find("signature failed") != std::string::npos);
    CHECK(log.text().find("address mismatch") != std::string::npos);
    // An authenticated Report of a clock out of step resends once; a
    // second one ends the call.
    fixture.socket->deliver(v3Message(secondId + 1, BER_REPORT, "alice", &agentKeys, usmStat(2), 5000));
    CHECK(second.calls == 0);
    REQUIRE(fixture.socket->sent.size() == 4);
    CHECK(sentId(fixture.socket->sent[3]) == secondId);
    fixture.socket->deliver(v3Message(secondId + 1, BER_REPORT, "alice", &agentKeys, usmStat(2), 5000));
    CHECK(second.calls == 1);
    CHECK(second.errorString == failed + "not in time window");

    fixture.socket->deliver(v3Message(firstId + 1, BER_RESPONSE, "alice", &agentKeys, value));
    CHECK(first.calls == 1);
    CHECK(first.error == 0);

    // Wrong digest comes unauthenticated and ends the call with its name.
    SnmpOutcome third;
    RefPtr<CallReply> three = fixture.start(settings.get(), third);
    uint32_t thirdId = sentId(fixture.socket->sent.back());
    fixture.socket->deliver(v3Message(thirdId + 1, BER_REPORT, "", nullptr, usmStat(5)));
    CHECK(third.calls == 1);
    CHECK(third.error == CALL_FAILED);
    CHECK(third.errorString == failed + "wrong digest (a wrong password?)");
    CHECK(fixture.snmp->peerCount() == 1);

    // Unauthenticated, a clock out of step changes nothing of the peer: it
    // only ends the call.
    SnmpOutcome fourth;
    RefPtr<CallReply> four = fixture.start(settings.get(), fourth);
    size_t sentBefore = fixture.socket->sent.size();
    uint32_t fourthId = sentId(fixture.socket->sent.back());
    fixture.socket->deliver(v3Message(fourthId + 1, BER_REPORT, "", nullptr, usmStat(2), 9000));
    CHECK(fourth.calls == 1);
    CHECK(fourth.errorString == failed + "not in time window");
    CHECK(fixture.socket->sent.size() == sentBefore);
}

TEST_CASE("snmp: a discovery without answer drops its peer and the waiting call times out") {
    SnmpFixture fixture;
    RefPtr<SnmpProfile> settings = fixture.profile(3, "bob");
    settings->tryCount = 2;
    settings->tryTimeout = 1000;
    SnmpOutcome outcome;
    RefPtr<CallReply> reply = fixture.start(settings.get(), outcome);
    CHECK(fixture.snmp->peerCount() == 1);
    fixture.advance(2000);
    CHECK(fixture.socket->sent.size() == 2);
    CHECK(fixture.snmp->peerCount() == 0);
    fixture.advance(8000);
    CHECK(outcome.calls == 1);
    CHECK(outcome.error == CALL_TIMEOUT);
}

TEST_CASE("snmp: a request whose encoding exceeds 65,535 bytes fails at once and sends nothing") {
    SnmpFixture fixture;
    // 128 components of five bytes each: 639 bytes a binding.
    vector<uint32_t> longest(128, 0xFFFFFFFFu);
    longest[0] = 1;
    longest[1] = 3;
    RefPtr<SnmpProfile> v2 = fixture.profile(1, "public");
    RefPtr<SnmpProfile> v3 = fixture.profile(3, "alice");
    for (SnmpProfile* settings : {v2.get(), v3.get()}) {
        CAPTURE(settings->version);
        SnmpOutcome outcome;
        RefPtr<CallReply> reply = fixture.start(settings, outcome, longest, 103);
        fixture.advance(0);
        CHECK(outcome.calls == 1);
        CHECK(outcome.error == CALL_FAILED);
        CHECK(outcome.errorString == "could not create request packet");
    }
    CHECK(fixture.socket->sent.empty());
    CHECK(fixture.snmp->peerCount() == 0);

    // Just below: the length of every sequence fits in two bytes.
    SnmpOutcome fits;
    RefPtr<CallReply> reply = fixture.start(v2.get(), fits, longest, 102);
    REQUIRE(fixture.socket->sent.size() == 1);
    const std::vector<uint8_t>& message = fixture.socket->sent[0];
    CHECK(message.size() > 65000);
    CHECK(message[0] == 0x30);
    CHECK(message[1] == 0x82);
    CHECK(size_t(message[2]) * 256 + message[3] + 4 == message.size());
    fixture.advance(0);
    CHECK(fits.calls == 0);
}

TEST_CASE("snmp: a send failure ends the call at once with its error") {
    SnmpFixture fixture;
    RefPtr<SnmpProfile> v2 = fixture.profile(1, "public");

    // The first send, inside the call: the failure comes after it returns.
    fixture.socket->refuse = true;
    SnmpOutcome first;
    RefPtr<CallReply> one = fixture.start(v2.get(), first);
    CHECK(first.calls == 0);
    fixture.advance(0);
    CHECK(first.calls == 1);
    CHECK(first.error == CALL_FAILED);
    CHECK(first.errorString.find("send failed: ") == 0);

    // A retransmission.
    fixture.socket->refuse = false;
    SnmpOutcome second;
    RefPtr<CallReply> two = fixture.start(v2.get(), second);
    CHECK(fixture.socket->sent.size() == 1);
    fixture.socket->refuse = true;
    fixture.advance(3000);
    CHECK(second.calls == 1);
    CHECK(second.error == CALL_FAILED);
    CHECK(second.errorString.find("send failed: ") == 0);
    fixture.advance(10000);
    CHECK(second.calls == 1);

    // A version 3 engine discovery: the calls waiting for it end, the peer goes.
    RefPtr<SnmpProfile> v3 = fixture.profile(3, "alice");
    SnmpOutcome third;
    RefPtr<CallReply> three = fixture.start(v3.get(), third);
    fixture.advance(0);
    CHECK(third.calls == 1);
    CHECK(third.errorString.find("send failed: ") == 0);
    CHECK(fixture.snmp->peerCount() == 0);

    // The calls sent when the discovery is answered.
    fixture.socket->refuse = false;
    SnmpOutcome fourth;
    RefPtr<CallReply> four = fixture.start(v3.get(), fourth);
    REQUIRE(fixture.socket->sent.size() == 2);
    uint32_t discovery = sentId(fixture.socket->sent.back());
    fixture.socket->refuse = true;
    fixture.socket->deliver(v3Message(discovery + 1, BER_REPORT, "", nullptr, usmStat(4)));
    CHECK(fourth.calls == 1);
    CHECK(fourth.errorString.find("send failed: ") == 0);
    CHECK(fixture.snmp->pendingCount() == 0);
}
