// The NetBIOS handler against a scripted socket: the request it sends, the
// checks on answers (sender, lengths, header fields) and how names are read
// from the name table.

#include "net/netbios.h"

#include "base/log.h"
#include "base/log_capture.h"
#include "callfixture.h"
#include "net/calltypes.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

const uint32_t hostAddress = 0x0500000A;  // 10.0.0.5
const uint32_t otherAddress = 0x0600000A;  // 10.0.0.6

class ScriptedSocket : public UDP {
public:
    struct Sent {
        std::vector<uint8_t> bytes;
        uint32_t address;
        uint32_t port;
    };
    std::vector<Sent> sent;
    bool failSends = false;
    function<void(const UdpPacket&)> callback;

    bool bind(uint32_t) override { return true; }
    bool connect(uint32_t, uint32_t) override { return true; }
    bool send(const void*, size_t) override { return false; }
    bool sendTo(const void* data, size_t length, uint32_t address, uint32_t port) override {
        if (failSends)
            return false;
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        sent.push_back(Sent{std::vector<uint8_t>(bytes, bytes + length), address, port});
        return true;
    }
    void setReceiveCallback(const function<void(const UdpPacket&)>& receive) override { callback = receive; }
    uint32_t localPort() override { return 40000; }

    void deliver(const std::vector<uint8_t>& bytes, uint32_t address = hostAddress, uint32_t port = 137) {
        // A copy of exactly the datagram's size, so that ASan sees a read past it.
        std::vector<uint8_t> copy(bytes);
        UdpPacket packet = {false, int32_t(copy.size()), copy.data(), address, port};
        callback(packet);
    }
    uint16_t lastId() const { return uint16_t(sent.back().bytes[0] << 8 | sent.back().bytes[1]); }
};

struct Entry {
    std::string name;  // up to 15 bytes, padded with spaces
    uint8_t suffix;
    bool group;
};

// A node status response to transaction `id` listing the entries.
std::vector<uint8_t> response(uint16_t id, const std::vector<Entry>& entries) {
    std::vector<uint8_t> bytes(nodeStatusRequestSize);
    writeNodeStatusRequest(bytes.data(), id);
    bytes[2] = 0x84;  // response, authoritative
    bytes[4] = bytes[5] = 0;
    bytes[7] = 1;
    // Time to live, data length.
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0});
    size_t lengthAt = bytes.size() - 2;
    bytes.push_back(uint8_t(entries.size()));
    for (const Entry& entry : entries) {
        std::string name = entry.name;
        name.resize(15, ' ');
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(entry.suffix);
        bytes.push_back(entry.group ? 0x84 : 0x04);
        bytes.push_back(0);
    }
    // Statistics, as hosts send them after the table.
    bytes.insert(bytes.end(), 46, 0);
    size_t dataLength = bytes.size() - lengthAt - 2;
    bytes[lengthAt] = uint8_t(dataLength >> 8);
    bytes[lengthAt + 1] = uint8_t(dataLength);
    return bytes;
}

const std::vector<Entry> hostTable = {
    {"FILESERVER", 0x00, false},
    {"FILESERVER", 0x20, false},
    {"OFFICE", 0x00, true},
    {"OFFICE", 0x1E, true},
};

struct NetbiosOutcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    std::string name;
    std::string group;
};

struct NetbiosFixture : CallFixture {
    RefPtr<ScriptedSocket> socket = new ScriptedSocket;
    RefPtr<MyNetbios> netbios = new MyNetbios(socket);
    NetbiosOutcome outcome;

    NetbiosFixture() {
        registerCallTypes();
        state->setHandler(CALL_NETBIOS, netbios);
    }

    RefPtr<CallReply> start(uint32_t address = hostAddress) {
        RefPtr<NetbiosCallRequest> request = new NetbiosCallRequest;
        request->address = address;
        NetbiosOutcome* into = &outcome;
        return state->call(request, [into](CallReply* reply) {
            NetbiosCallReply* netbiosReply = static_cast<NetbiosCallReply*>(reply);
            ++into->calls;
            into->error = netbiosReply->error;
            into->errorString = text(netbiosReply->errorString);
            into->name = text(netbiosReply->name);
            into->group = text(netbiosReply->group);
        });
    }
};

}  // namespace

TEST_CASE("netbios: the node status request is the wildcard NBSTAT question to port 137") {
    NetbiosFixture fixture;
    RefPtr<CallReply> reply = fixture.start();
    REQUIRE(fixture.socket->sent.size() == 1);
    const ScriptedSocket::Sent& sent = fixture.socket->sent[0];
    CHECK(sent.address == hostAddress);
    CHECK(sent.port == 137);
    REQUIRE(sent.bytes.size() == 50);
    uint8_t expected[50] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x20};
    expected[0] = sent.bytes[0];
    expected[1] = sent.bytes[1];
    memcpy(expected + 13, "CKAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 32);
    expected[47] = 0x21;
    expected[49] = 0x01;
    CHECK(memcmp(sent.bytes.data(), expected, 50) == 0);
    CHECK(fixture.netbios->pendingCount() == 1);
}

TEST_CASE("netbios: the answer gives computer name and workgroup without suffix or padding") {
    NetbiosFixture fixture;
    RefPtr<CallReply> reply = fixture.start();
    fixture.socket->deliver(response(fixture.socket->lastId(), hostTable));
    CHECK(fixture.outcome.calls == 1);
    CHECK(fixture.outcome.error == 0);
    CHECK(fixture.outcome.name == "FILESERVER");
    CHECK(fixture.outcome.group == "OFFICE");
}

TEST_CASE("netbios: name texts") {
    struct Case {
        const char* bytes;  // 16 bytes
        const char* text;
    } cases[] = {
        {"FILESERVER     \x00", "FILESERVER"},
        // The suffix says what the name is for; it is no part of the name.
        {"FILESERVER     \x20", "FILESERVER"},
        {"FILESERVER     \x1b", "FILESERVER"},
        {"ABCDEFGHIJKLMNO\x03", "ABCDEFGHIJKLMNO"},
        {"PC\0\0\0\0\0\0\0\0\0\0\0\0\0\x00", "PC"},
        {"MY PC          \x00", "MY PC"},
        {"\x01\x02__MSBROWSE__\x02\x01", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(text(netbiosNameText(reinterpret_cast<const uint8_t*>(c.bytes))) == c.text);
    }
}

TEST_CASE("netbios: the browse master entry and later entries of a kind filled already are skipped") {
    NetbiosFixture fixture;
    RefPtr<CallReply> reply = fixture.start();
    fixture.socket->deliver(response(fixture.socket->lastId(), {{"\x01\x02__MSBROWSE__\x02", 0x01, false},
                                                                {"\x01\x02__MSBROWSE__\x02", 0x01, true},
                                                                {"HOST", 0x00, false},
                                                                {"DOMAIN", 0x1C, true},
                                                                {"OTHER", 0x00, false},
                                                                {"WORKGROUP", 0x00, true}}));
    CHECK(fixture.outcome.name == "HOST");
    CHECK(fixture.outcome.group == "DOMAIN");
}

TEST_CASE("netbios: answers only from the address asked and port 137") {
    NetbiosFixture fixture;
    RefPtr<CallReply> reply = fixture.start();
    std::vector<uint8_t> answer = response(fixture.socket->lastId(), hostTable);
    LogCapture log(debugLog());
    fixture.socket->deliver(answer, otherAddress, 137);
    fixture.socket->deliver(answer, hostAddress, 138);
    CHECK(fixture.outcome.calls == 0);
    CHECK(log.text().find("Netbios: answer from a host not asked") != std::string::npos);
    fixture.socket->deliver(answer, hostAddress, 137);
    CHECK(fixture.outcome.calls == 1);
    CHECK(fixture.outcome.name == "FILESERVER");
}

TEST_CASE("netbios: every length in the answer is checked against what arrived") {
    NetbiosFixture fixture;
    RefPtr<CallReply> reply = fixture.start();
    uint16_t id = fixture.socket->lastId();
    std::vector<uint8_t> whole = response(id, hostTable);
    LogCapture log(debugLog());
    // Every cut of the datagram short of the declared data.
    size_t tableEnd = 57 + 18 * hostTable.size();
    for (size_t length = 0; length < tableEnd; ++length) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(length));
        fixture.socket->deliver(cut);
    }
    CHECK(fixture.outcome.calls == 0);
    CHECK(log.text().find("NETBIOS: too small") != std::string::npos);

    // A data length beyond the datagram.
    std::vector<uint8_t> longer = whole;
    longer[54] = 0x10;
    fixture.socket->deliver(longer);
    // A name count beyond the data length, though the bytes are there.
    std::vector<uint8_t> counted = whole;
    size_t dataLength = 1 + 18 * 2;
    counted[54] = 0;
    counted[55] = uint8_t(dataLength);
    fixture.socket->deliver(counted);
    CHECK(fixture.outcome.calls == 0);

    // Two entries inside the declared data are read, the rest of the
    // datagram is not.
    counted[56] = 2;
    fixture.socket->deliver(counted);
    CHECK(fixture.outcome.calls == 1);
    CHECK(fixture.outcome.name == "FILESERVER");
    CHECK(fixture.outcome.group == "");
}

TEST_CASE("netbios: answers refused by their header, name, type or class") {
    struct Case {
        size_t offset;
        uint8_t value;
        const char* logged;  // nullptr: silently
    } cases[] = {
        {2, 0x04, "NETBIOS: not a response"},
        {2, 0x84 | 0x08, "NETBIOS: not a name query"},
        {3, 0x03, "NETBIOS: error 3"},
        {5, 1, nullptr},
        {7, 0, "NETBIOS: no answer"},
        {13, 'D', "NETBIOS: bad name"},
        {47, 0x20, "NETBIOS: bad type"},
        {49, 0x03, "NETBIOS: bad class"},
        {55, 0, nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.offset);
        NetbiosFixture fixture;
        RefPtr<CallReply> reply = fixture.start();
        std::vector<uint8_t> answer = response(fixture.socket->lastId(), hostTable);
        answer[c.offset] = c.value;
        if (c.offset == 55)
            answer[54] = 0;
        LogCapture log(debugLog());
        fixture.socket->deliver(answer);
        CHECK(fixture.outcome.calls == 0);
        if (c.logged)
            CHECK(log.text().find(c.logged) != std::string::npos);
        else
            CHECK(log.text().find("NETBIOS") == std::string::npos);
    }
}

TEST_CASE("netbios: unknown ids are logged; released replies give back their id") {
    NetbiosFixture fixture;
    {
        RefPtr<CallReply> reply = fixture.start();
        CHECK(fixture.netbios->freeIdCount() == 65000);
        uint16_t id = fixture.socket->lastId();
        LogCapture log(debugLog());
        fixture.socket->deliver(response(uint16_t(id + 1), hostTable));
        CHECK(log.text().find("Netbios: unknown id " + std::to_string(id + 1)) != std::string::npos);
        CHECK(fixture.outcome.calls == 0);
    }
    CHECK(fixture.netbios->pendingCount() == 0);
    CHECK(fixture.netbios->freeIdCount() == 65001);
}

TEST_CASE("netbios: send failure and silence") {
    NetbiosFixture fixture;
    fixture.socket->failSends = true;
    RefPtr<CallReply> failed = fixture.start();
    CHECK(fixture.outcome.calls == 0);
    fixture.advance(0);
    CHECK(fixture.outcome.calls == 1);
    CHECK(fixture.outcome.error == CALL_FAILED);
    CHECK(fixture.outcome.errorString.rfind("send failed: ", 0) == 0);
    CHECK(fixture.netbios->pendingCount() == 0);

    fixture.socket->failSends = false;
    fixture.outcome = NetbiosOutcome();
    RefPtr<CallReply> silent = fixture.start();
    fixture.advance(10000);
    CHECK(fixture.outcome.calls == 1);
    CHECK(fixture.outcome.error == 1000);
    CHECK(fixture.outcome.errorString == "timeout");
}
