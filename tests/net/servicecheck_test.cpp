// The steps of the service checks, and the UDP check and the syslog sender
// against scripted sockets.

#include "net/servicecheck.h"
#include "net/syslogsender.h"

#include "net/calltypes.h"
#include "tests/net/callfixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const uint32_t peerAddress = 0x0100007F;  // 127.0.0.1
const uint32_t peerPort = 7007;

class CheckSocket : public UDP {
public:
    std::vector<std::string> sent;
    std::vector<uint32_t> sentPorts;
    bool failSends = false;
    bool failBind = false;
    uint32_t connectedAddress = 0;
    uint32_t connectedPort = 0;
    function<void(const UdpPacket&)> callback;

    bool bind(uint32_t) override { return !failBind; }
    bool connect(uint32_t address, uint32_t port) override {
        connectedAddress = address;
        connectedPort = port;
        return true;
    }
    bool send(const void* data, size_t length) override {
        if (failSends)
            return false;
        sent.push_back(std::string(static_cast<const char*>(data), length));
        return true;
    }
    bool sendTo(const void* data, size_t length, uint32_t, uint32_t port) override {
        sentPorts.push_back(port);
        return send(data, length);
    }
    void setReceiveCallback(const function<void(const UdpPacket&)>& receive) override { callback = receive; }
    uint32_t localPort() override { return 40000; }

    bool listening() const { return bool(callback); }
    // As the real socket does: the callback may replace itself.
    void deliver(const std::string& bytes) {
        UdpPacket packet = {false, int32_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data()), peerAddress,
            peerPort};
        function<void(const UdpPacket&)> copy(callback);
        copy(packet);
    }
    void deliverError() {
        UdpPacket packet = {true, 0, nullptr, 0, 0};
        function<void(const UdpPacket&)> copy(callback);
        copy(packet);
    }
};

struct Sends {
    std::vector<std::string> texts;
    function<void(const string&)> sink() {
        return [this](const string& text) { texts.push_back(text.c_str()); };
    }
};

struct CheckFixture : CallFixture {
    RefPtr<CheckSocket> socket = new CheckSocket;
    RefPtr<UdpServiceCheck> udp = new UdpServiceCheck([this] { return static_cast<UDP*>(socket.get()); });
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    RefPtr<CallReply> reply;

    CheckFixture() {
        registerCallTypes();
        state->setHandler(CALL_UDP, udp);
    }

    RefPtr<UdpCallRequest> request(const char* send1, const char* receive1, const char* send2 = "",
        const char* receive2 = "") {
        RefPtr<UdpCallRequest> request = static_cast<UdpCallRequest*>(udp->newRequest().get());
        request->address = peerAddress;
        request->port = peerPort;
        request->send1 = send1;
        request->receive1 = receive1;
        request->send2 = send2;
        request->receive2 = receive2;
        return request;
    }

    void start(const RefPtr<UdpCallRequest>& request) {
        reply = state->call(request, [this](CallReply* done) {
            ++calls;
            error = done->error;
            errorString = done->errorString.c_str();
        });
        REQUIRE(reply);
    }
};

}  // namespace

TEST_CASE("The steps advance on matches, send the next texts, and match only what came since the last step") {
    CheckSteps steps;
    Sends sends;
    string failure;
    REQUIRE(steps.prepare("^220 ", "HELO x\r\n", "^250", "", "", failure));
    // A greeting in two segments is matched as one text.
    CHECK_FALSE(steps.receive("22", 2, false, sends.sink()));
    CHECK(steps.step() == 0);
    CHECK_FALSE(steps.receive("0 ready\r\n", 9, false, sends.sink()));
    CHECK(steps.step() == 1);
    CHECK(sends.texts == std::vector<std::string>{"HELO x\r\n"});
    CHECK(steps.buffer().empty());
    // "250" came before the step, so a fresh answer is needed.
    CHECK_FALSE(steps.receive("500 no\r\n", 8, false, sends.sink()));
    CHECK(steps.receive("250 ok\r\n", 8, false, sends.sink()));
    CHECK(sends.texts.size() == 1);
}

TEST_CASE("Without expected texts the first event completes, and an only-connect check sends the second text") {
    CheckSteps steps;
    Sends sends;
    string failure;
    REQUIRE(steps.prepare("", "QUIT\r\n", "", "", "", failure));
    CHECK(steps.receive(nullptr, 0, true, sends.sink()));
    CHECK(sends.texts == std::vector<std::string>{"QUIT\r\n"});
}

TEST_CASE("An expected text that does not compile is reported with its number") {
    CheckSteps steps;
    string failure;
    CHECK_FALSE(steps.prepare("ok", "", "([unclosed", "", "", failure));
    CHECK(failure == "invalid expected text 2");
}

TEST_CASE("The received text is capped at 64 KiB, keeping the newest bytes") {
    CheckSteps steps;
    Sends sends;
    string failure;
    REQUIRE(steps.prepare("END$", "", "", "", "", failure));
    std::string block(40000, 'x');
    CHECK_FALSE(steps.receive(block.data(), block.size(), false, sends.sink()));
    CHECK_FALSE(steps.receive(block.data(), block.size(), false, sends.sink()));
    CHECK(steps.buffer().size() == CheckSteps::bufferLimit);
    std::string huge(100000, 'y');
    CHECK_FALSE(steps.receive(huge.data(), huge.size(), false, sends.sink()));
    CHECK(steps.buffer().size() == CheckSteps::bufferLimit);
    CHECK(steps.receive("END", 3, false, sends.sink()));
}

TEST_CASE("A UDP check sends the first text, then steps on the answers and completes") {
    CheckFixture f;
    RefPtr<UdpCallRequest> request = f.request("ping", "^pong", "again", "^done");
    f.start(request);
    CHECK(f.socket->connectedAddress == peerAddress);
    CHECK(f.socket->connectedPort == peerPort);
    CHECK(f.socket->sent == std::vector<std::string>{"ping"});
    f.socket->deliver("noise\n");
    CHECK(f.calls == 0);
    f.socket->deliver("pong");
    CHECK(f.socket->sent == std::vector<std::string>{"ping", "again"});
    f.socket->deliver("done");
    CHECK(f.calls == 1);
    CHECK(f.error == 0);
    CHECK_FALSE(f.socket->listening());
    f.advance(20000);
    CHECK(f.calls == 1);
}

TEST_CASE("A UDP check whose port answers with an ICMP error fails at once") {
    CheckFixture f;
    SUBCASE("with an expected text") { f.start(f.request("ping", "^pong")); }
    SUBCASE("without one, where any datagram would do") { f.start(f.request("ping", "")); }
    f.socket->deliverError();
    CHECK(f.calls == 1);
    CHECK(f.error == CALL_FAILED);
    CHECK(f.errorString == "port unreachable");
}

TEST_CASE("A UDP check with an expected text that does not compile fails without sending") {
    CheckFixture f;
    f.start(f.request("ping", "(("));
    CHECK(f.calls == 0);
    f.advance(0);
    CHECK(f.calls == 1);
    CHECK(f.error == CALL_FAILED);
    CHECK(f.errorString == "invalid expected text 1");
    CHECK(f.socket->sent.empty());
}

TEST_CASE("An unanswered UDP check times out, and a released one leaves the socket") {
    CheckFixture f;
    f.start(f.request("ping", "^pong"));
    f.advance(10000);
    CHECK(f.calls == 1);
    CHECK(f.error == CALL_TIMEOUT);
    f.reply = nullptr;
    CHECK_FALSE(f.socket->listening());
}

TEST_CASE("The syslog sender returns nothing for a sent text and a failing reply otherwise") {
    CallFixture fixture;
    registerCallTypes();
    RefPtr<CheckSocket> socket = new CheckSocket;
    fixture.state->setHandler(CALL_SYSLOG, new SyslogSender(socket));
    RefPtr<SyslogCallRequest> request =
        static_cast<SyslogCallRequest*>(fixture.state->handler(CALL_SYSLOG)->newRequest().get());
    CHECK(request->requestType == CALL_SYSLOG);
    request->address = peerAddress;
    request->port = 514;
    request->text = "<14>hello";
    CHECK(fixture.state->call(request, function<void(CallReply*)>()) == nullptr);
    CHECK(socket->sent == std::vector<std::string>{"<14>hello"});
    CHECK(socket->sentPorts == std::vector<uint32_t>{514});

    socket->failSends = true;
    int calls = 0;
    std::string text;
    RefPtr<CallReply> reply = fixture.state->call(request, [&](CallReply* done) {
        ++calls;
        text = done->errorString.c_str();
    });
    REQUIRE(reply);
    fixture.advance(0);
    CHECK(calls == 1);
    CHECK(reply->error == CALL_FAILED);
    CHECK(text.rfind("send failed: ", 0) == 0);
}
