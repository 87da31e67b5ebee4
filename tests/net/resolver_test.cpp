// The resolver against a scripted socket: the queries it sends, how it
// matches answers (id, server, question), how it walks CNAME chains, and
// that a call completes once whatever arrives later.

#include "net/resolver.h"

#include "base/log.h"
#include "base/log_capture.h"
#include "callfixture.h"
#include "net/calltypes.h"
#include "net/dnsmessage.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

vector<string> labels(std::initializer_list<const char*> items) {
    vector<string> result;
    for (const char* item : items)
        result.push_back(item);
    return result;
}

const uint32_t serverAddress = 0x0100007F;  // 127.0.0.1
const uint32_t serverPort = 5353;

class ResolverSocket : public UDP {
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

    void deliver(const std::vector<uint8_t>& bytes, uint32_t address = serverAddress, uint32_t port = serverPort) {
        UdpPacket packet = {false, int32_t(bytes.size()), bytes.data(), address, port};
        callback(packet);
    }
    DnsMessage lastQuery() {
        DnsMessage query;
        REQUIRE(!sent.empty());
        REQUIRE(query.read(sent.back().bytes.data(), sent.back().bytes.size()));
        return query;
    }
};

struct ResolveOutcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    std::vector<uint32_t> addresses;
    std::vector<std::string> names;
};

struct ResolverFixture : CallFixture {
    RefPtr<ResolverSocket> socket = new ResolverSocket;
    RefPtr<Resolver> resolver = new Resolver(socket);
    ResolveOutcome outcome;

    ResolverFixture() {
        registerCallTypes();
        state->setHandler(CALL_DNS, resolver);
    }

    RefPtr<DnsCallRequest> request(const char* name, uint32_t host = 0) {
        RefPtr<DnsCallRequest> result = new DnsCallRequest;
        result->name = name;
        result->host = host;
        result->server = serverAddress;
        result->port = serverPort;
        return result;
    }
    RefPtr<CallReply> start(const RefPtr<DnsCallRequest>& dnsRequest, ResolveOutcome& into) {
        return state->call(dnsRequest, [&into](CallReply* reply) {
            DnsCallReply* dns = static_cast<DnsCallReply*>(reply);
            ++into.calls;
            into.error = dns->error;
            into.errorString = text(dns->errorString);
            into.addresses.assign(dns->addresses.begin(), dns->addresses.end());
            into.names.clear();
            for (const string& name : dns->names)
                into.names.push_back(text(name));
        });
    }
    RefPtr<CallReply> start(const char* name, uint32_t host = 0) { return start(request(name, host), outcome); }
};

// An answer to the query: same id and question, with the records given.
std::vector<uint8_t> answerTo(DnsMessage query, const vector<DnsRecord>& records, unsigned code = 0) {
    DnsMessage answer;
    memcpy(answer.header, query.header, DnsMessage::headerSize);
    answer.header[2] |= 0x80;
    answer.header[3] = uint8_t(0x80 | code);
    answer.questions = query.questions;
    answer.answers = records;
    std::vector<uint8_t> buffer(4096);
    int length = answer.write(buffer.data(), buffer.size());
    REQUIRE(length > 0);
    buffer.resize(size_t(length));
    return buffer;
}

DnsRecord cname(vector<string> name, vector<string> target) {
    DnsRecord record;
    record.name = name;
    record.type = DNS_TYPE_CNAME;
    record.rclass = DNS_CLASS_IN;
    record.target = target;
    return record;
}

DnsRecord a(vector<string> name, uint32_t address) {
    DnsRecord record;
    record.name = name;
    record.type = DNS_TYPE_A;
    record.rclass = DNS_CLASS_IN;
    record.address = address;
    return record;
}

DnsRecord ptr(vector<string> name, vector<string> target) {
    DnsRecord record = cname(name, target);
    record.type = DNS_TYPE_PTR;
    return record;
}

}  // namespace

TEST_CASE("A forward query asks for the A records of the lower-cased name with recursion desired") {
    ResolverFixture f;
    RefPtr<CallReply> reply = f.start("WWW.Example.com.");
    REQUIRE(f.socket->sent.size() == 1);
    CHECK(f.socket->sent[0].address == serverAddress);
    CHECK(f.socket->sent[0].port == serverPort);
    DnsMessage query = f.socket->lastQuery();
    CHECK_FALSE(query.isResponse());
    CHECK(query.recursionDesired());
    CHECK(query.opcode() == 0);
    REQUIRE(query.questions.size() == 1);
    CHECK(query.questions[0].name == labels({"www", "example", "com"}));
    CHECK(query.questions[0].type == DNS_TYPE_A);
    CHECK(query.questions[0].qclass == DNS_CLASS_IN);
    CHECK(query.answers.empty());
    CHECK(f.resolver->pendingCount() == 1);
}

TEST_CASE("A reverse look-up of 192.0.2.1 asks for 1.2.0.192.in-addr.arpa, type 12, class 1") {
    ResolverFixture f;
    RefPtr<CallReply> reply = f.start("", 0x010200C0);
    DnsMessage query = f.socket->lastQuery();
    REQUIRE(query.questions.size() == 1);
    CHECK(query.questions[0].name == labels({"1", "2", "0", "192", "in-addr", "arpa"}));
    CHECK(query.questions[0].type == DNS_TYPE_PTR);
    CHECK(query.questions[0].qclass == DNS_CLASS_IN);
    f.socket->deliver(answerTo(query, {ptr(query.questions[0].name, labels({"gw", "example", "net"})),
                                          ptr(query.questions[0].name, labels({"alias", "example", "net"}))}));
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.addresses == std::vector<uint32_t>{0x010200C0});
    CHECK(f.outcome.names == std::vector<std::string>{"gw.example.net", "alias.example.net"});
}

TEST_CASE("CNAME chains are followed in either order of the records") {
    vector<string> asked = labels({"www", "example", "com"});
    vector<string> middle = labels({"edge", "example", "net"});
    vector<string> last = labels({"host", "example", "org"});
    struct Case {
        const char* what;
        vector<DnsRecord> records;
    } cases[] = {
        {"in order", {cname(asked, middle), cname(middle, last), a(last, 0x0A0B0C0D), a(last, 0x0E0F1011)}},
        {"reversed", {a(last, 0x0A0B0C0D), a(last, 0x0E0F1011), cname(middle, last), cname(asked, middle)}},
        {"with foreign records", {a(labels({"other"}), 1), cname(asked, middle), a(labels({"unrelated"}), 9),
                                    cname(middle, last), a(last, 0x0A0B0C0D), a(last, 0x0E0F1011)}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        ResolverFixture f;
        RefPtr<CallReply> reply = f.start("www.example.com");
        f.socket->deliver(answerTo(f.socket->lastQuery(), c.records));
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.error == 0);
        CHECK(f.outcome.errorString.empty());
        CHECK(f.outcome.addresses == std::vector<uint32_t>{0x0A0B0C0D, 0x0E0F1011});
        CHECK(f.outcome.names == std::vector<std::string>{"www.example.com"});
    }
}

TEST_CASE("CNAMEs that loop are logged and the call waits for its time-out") {
    vector<string> asked = labels({"a", "test"});
    vector<string> other = labels({"b", "test"});
    vector<DnsRecord> loops[] = {
        {cname(asked, other), cname(other, asked)},
        {cname(asked, asked)},
    };
    for (const vector<DnsRecord>& records : loops) {
        ResolverFixture f;
        LogCapture log(debugLog());
        RefPtr<DnsCallRequest> request = f.request("a.test");
        request->timeout = 3000;
        RefPtr<CallReply> reply = f.start(request, f.outcome);
        f.socket->deliver(answerTo(f.socket->lastQuery(), records));
        CHECK(log.text().find("Resolver: reply with loop") != std::string::npos);
        CHECK(f.outcome.calls == 0);
        f.advance(3000);
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.error == CALL_TIMEOUT);
        CHECK(f.outcome.addresses.empty());
    }
}

TEST_CASE("Answers from elsewhere, to other ids, other questions or not answers at all are ignored") {
    ResolverFixture f;
    LogCapture log(debugLog());
    RefPtr<CallReply> reply = f.start("host.test");
    DnsMessage query = f.socket->lastQuery();
    vector<DnsRecord> records{a(labels({"host", "test"}), 0x04030201)};
    std::vector<uint8_t> good = answerTo(query, records);

    f.socket->deliver(good, serverAddress, serverPort + 1);
    f.socket->deliver(good, 0x0200007F, serverPort);
    std::vector<uint8_t> otherId = good;
    otherId[1] ^= 1;
    f.socket->deliver(otherId);
    std::vector<uint8_t> notResponse = good;
    notResponse[2] &= 0x7F;
    f.socket->deliver(notResponse);
    DnsMessage otherQuestion = query;
    otherQuestion.questions[0].name = labels({"other", "test"});
    f.socket->deliver(answerTo(otherQuestion, records));
    DnsMessage otherType = query;
    otherType.questions[0].type = DNS_TYPE_MX;
    f.socket->deliver(answerTo(otherType, records));
    DnsMessage twoQuestions = query;
    twoQuestions.questions.push_back(query.questions[0]);
    f.socket->deliver(answerTo(twoQuestions, records));
    f.socket->deliver(std::vector<uint8_t>(good.begin(), good.end() - 1));
    UdpPacket error = {true, 0, nullptr, 0, 0};
    f.socket->callback(error);
    CHECK(f.outcome.calls == 0);
    CHECK(log.text().find("Resolver: reply not answer to asked question") != std::string::npos);
    CHECK(log.text().find("Resolver: reply has not one question 2") != std::string::npos);
    CHECK(log.text().find("Resolver: reply parse failed") != std::string::npos);

    // Upper case in the answer's question is the same name.
    good[13] = 'H';
    f.socket->deliver(good);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.addresses == std::vector<uint32_t>{0x04030201});
}

TEST_CASE("A server's response code completes the call with the code and its name") {
    struct Case {
        unsigned code;
        const char* text;
    } cases[] = {{1, "format error"}, {2, "server failure"}, {3, "name error"}, {4, "not implemented"},
        {5, "refused"}, {9, "error code 9"}};
    for (const Case& c : cases) {
        CAPTURE(c.code);
        ResolverFixture f;
        RefPtr<CallReply> reply = f.start("missing.test");
        f.socket->deliver(answerTo(f.socket->lastQuery(), {}, c.code));
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.error == c.code);
        CHECK(f.outcome.errorString == c.text);
        CHECK(f.outcome.addresses.empty());
    }
}

TEST_CASE("After completion, retransmissions and late answers are dropped") {
    ResolverFixture f;
    RefPtr<DnsCallRequest> request = f.request("late.test");
    request->timeout = 1000;
    ResolveOutcome timedOut;
    RefPtr<CallReply> slow = f.start(request, timedOut);
    std::vector<uint8_t> slowAnswer = answerTo(f.socket->lastQuery(), {a(labels({"late", "test"}), 7)});
    ResolveOutcome answered;
    RefPtr<CallReply> fast = f.start(request, answered);
    std::vector<uint8_t> fastAnswer = answerTo(f.socket->lastQuery(), {a(labels({"late", "test"}), 8)});
    f.socket->deliver(fastAnswer);
    f.socket->deliver(fastAnswer);
    f.advance(1000);
    f.socket->deliver(slowAnswer);
    CHECK(answered.calls == 1);
    CHECK(answered.addresses == std::vector<uint32_t>{8});
    CHECK(timedOut.calls == 1);
    CHECK(timedOut.error == CALL_TIMEOUT);
    CHECK(timedOut.addresses.empty());
}

TEST_CASE("Query ids are drawn at random among the free ones and go back when the reply is released") {
    ResolverFixture f;
    std::vector<uint32_t> draws{0x1234, 0x1234, 0x1234, 0xBEEF};
    size_t next = 0;
    f.resolver->setIdSource([&]() -> uint32_t { return draws[std::min(next++, draws.size() - 1)]; });
    RefPtr<CallReply> first = f.start("one.test");
    CHECK(f.socket->lastQuery().id() == 0x1234);
    ResolveOutcome other;
    RefPtr<CallReply> second = f.start(f.request("two.test"), other);
    // 0x1234 was in use twice over; the next draw was free.
    CHECK(f.socket->lastQuery().id() == 0xBEEF);
    CHECK(f.resolver->freeIdCount() == 65534);
    first = nullptr;
    CHECK(f.resolver->freeIdCount() == 65535);
    CHECK(f.resolver->pendingCount() == 1);
    second = nullptr;
    CHECK(f.resolver->pendingCount() == 0);
}

TEST_CASE("The default id source is not sequential") {
    ResolverFixture f;
    std::vector<RefPtr<CallReply>> replies;
    std::vector<uint32_t> ids;
    for (int i = 0; i < 8; ++i) {
        replies.push_back(f.start("x.test"));
        ids.push_back(f.socket->lastQuery().id());
    }
    int sequential = 0;
    for (size_t i = 1; i < ids.size(); ++i)
        sequential += ids[i] == ids[i - 1] + 1;
    CHECK(sequential < 3);
}

TEST_CASE("Failures while starting reach the callback only after the call returned") {
    struct Case {
        const char* what;
        const char* name;
        bool failSends;
        uint32_t server;
        const char* text;
    } cases[] = {
        {"bad name", "a..b", false, serverAddress, "not a valid domain name"},
        {"send fails", "ok.test", true, serverAddress, "send failed: "},
        {"no server", "ok.test", false, 0, "no DNS server"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        ResolverFixture f;
        LogCapture log(debugLog());
        f.socket->failSends = c.failSends;
        RefPtr<DnsCallRequest> request = f.request(c.name);
        request->server = c.server;
        RefPtr<CallReply> reply = f.start(request, f.outcome);
        REQUIRE(reply);
        CHECK(f.outcome.calls == 0);
        f.advance(0);
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.error == CALL_FAILED);
        CHECK(f.outcome.errorString.rfind(c.text, 0) == 0);
        CHECK(f.resolver->pendingCount() == 0);
        reply = nullptr;
        CHECK(f.resolver->freeIdCount() == 65536);
        if (std::string(c.what) == "bad name")
            CHECK(log.text().find("Resolver: bad name to resolve: a..b") != std::string::npos);
    }
}

TEST_CASE("With every id in use a call fails with too many requests") {
    ResolverFixture f;
    std::vector<RefPtr<CallReply>> replies;
    for (int i = 0; i < 65536; ++i) {
        RefPtr<DnsCallRequest> request = f.request("many.test");
        replies.push_back(f.state->call(request, function<void(CallReply*)>()));
    }
    CHECK(f.resolver->freeIdCount() == 0);
    RefPtr<CallReply> refused = f.start("one-more.test");
    f.advance(0);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.errorString == "too many requests");
    replies.clear();
    CHECK(f.resolver->freeIdCount() == 65536);
}

TEST_CASE("Requests without a server go to the system's server; an override redirects every query") {
    ResolverFixture f;
    f.resolver->setSystemServerLookup([]() -> uint32_t { return 0x0900000A; });
    RefPtr<DnsCallRequest> request = f.request("sys.test");
    request->server = 0;
    request->port = 53;
    RefPtr<CallReply> reply = f.start(request, f.outcome);
    CHECK(f.socket->sent.back().address == 0x0900000A);
    CHECK(f.socket->sent.back().port == 53);
    // The answer must come from where the query went.
    f.socket->deliver(answerTo(f.socket->lastQuery(), {a(labels({"sys", "test"}), 5)}), 0x0900000A, 53);
    CHECK(f.outcome.calls == 1);

    f.resolver->setServerOverride(0x0100007F, 15353);
    ResolveOutcome redirected;
    RefPtr<CallReply> other = f.start(f.request("other.test"), redirected);
    CHECK(f.socket->sent.back().address == 0x0100007F);
    CHECK(f.socket->sent.back().port == 15353);
}

TEST_CASE("The resolver makes DNS requests and replies for calls run elsewhere") {
    ResolverFixture f;
    RefPtr<CallRequest> request = f.resolver->newRequest();
    DnsCallRequest* dns = static_cast<DnsCallRequest*>(request.get());
    CHECK(dns->requestType == CALL_DNS);
    CHECK(dns->agentID == 0xFFFFFFFFu);
    CHECK(dns->timeout == 10000);
    CHECK(dns->port == 53);
    CHECK(dns->server == 0);
    RefPtr<CallReply> reply = f.resolver->newReply();
    CHECK(std::string(reply->getTypeName()) == "DnsCallReply");
    CHECK(reply->requestType == REMOTE_MAX);
}
