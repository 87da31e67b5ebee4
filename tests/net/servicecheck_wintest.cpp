// The service checks and the syslog sender against real peers on loopback:
// socat as a TCP greeter and echo, socat as a UDP echo, a closed port, and
// a socket of the test's own and rsyslogd as the syslog receivers.

#include <winsock2.h>
#include <windows.h>

#include "net/servicecheck.h"
#include "net/syslogsender.h"

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "localrsyslog.h"
#include "localsocat.h"
#include "net/call.h"
#include "net/calltypes.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const uint32_t serviceCheckLoopback = htonl(INADDR_LOOPBACK);

unsigned freePort() {
    RefPtr<UDP> probe = createUdpSocket();
    probe->bind(0);
    return probe->localPort();
}

struct Fixture {
    ProcessGlobals globals;
    HandleManager loop;
    NetState* state = createNetState();
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    bool connected = false;
    RefPtr<CallReply> reply;

    Fixture() {
        registerCallTypes();
        state->setHandler(CALL_TCP, new TcpServiceCheck);
        state->setHandler(CALL_UDP, createUdpServiceCheck());
        state->setHandler(CALL_SYSLOG, createSyslogSender());
    }
    ~Fixture() {
        reply = nullptr;
        destroyNetState();
    }

    bool runUntil(const function<bool()>& condition, uint32_t limit = 8000) {
        bool expired = false;
        RefPtr<Timer> guard = new Timer(limit, [&] { expired = true; });
        loop.runModalLoop([&] { return expired || condition(); });
        return condition();
    }

    // Runs the request to its end.
    bool run(CallRequest* request, bool tcp) {
        reply = state->call(request, [this, tcp](CallReply* done) {
            ++calls;
            error = done->error;
            errorString = done->errorString.c_str();
            if (tcp)
                connected = static_cast<TcpCallReply*>(done)->connected;
        });
        return reply && runUntil([&] { return calls > 0; });
    }

    RefPtr<TcpCallRequest> tcpRequest(unsigned port) {
        RefPtr<TcpCallRequest> request = static_cast<TcpCallRequest*>(state->handler(CALL_TCP)->newRequest().get());
        request->address = serviceCheckLoopback;
        request->port = port;
        return request;
    }
};

}  // namespace

TEST_CASE("A TCP check waits for the greeting, sends, and matches the echo of several segments") {
    Fixture f;
    unsigned port = freePort();
    LocalSocat server;
    REQUIRE(server.start("TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
        "SYSTEM:'printf 220; sleep 0.3; echo -ready; cat'"));
    RefPtr<TcpCallRequest> request = f.tcpRequest(port);
    request->firstReceive = true;
    request->send1 = "never sent\n";
    request->receive1 = "^220-ready$";
    request->send2 = "first line\n";
    request->receive2 = "^first line$";
    request->send3 = "second line\n";
    request->receive3 = "^second line$";
    REQUIRE(f.run(request, true));
    CHECK(f.error == 0);
    CHECK(f.errorString == "");
    CHECK(f.connected);
}

TEST_CASE("An only-connect TCP check completes on the connect, and fails on a closed port") {
    Fixture f;
    unsigned port = freePort();
    LocalSocat server;
    SUBCASE("listening, silent") {
        REQUIRE(server.start("TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
            "SYSTEM:'sleep 5'"));
        RefPtr<TcpCallRequest> request = f.tcpRequest(port);
        request->onlyConnect = true;
        request->receive1 = "((";  // not compiled when only connecting
        REQUIRE(f.run(request, true));
        CHECK(f.error == 0);
        CHECK(f.connected);
    }
    SUBCASE("closed") {
        RefPtr<TcpCallRequest> request = f.tcpRequest(port);
        request->onlyConnect = true;
        REQUIRE(f.run(request, true));
        CHECK(f.error == CALL_FAILED);
        CHECK(f.errorString != "");
        CHECK_FALSE(f.connected);
    }
}

TEST_CASE("A TCP check with an expected text that does not compile fails without connecting") {
    Fixture f;
    RefPtr<TcpCallRequest> request = f.tcpRequest(freePort());
    request->receive3 = "[z-a]";
    REQUIRE(f.run(request, true));
    CHECK(f.error == CALL_FAILED);
    CHECK(f.errorString == "invalid expected text 3");
    CHECK_FALSE(f.connected);
}

TEST_CASE("A TCP check keeps only the newest 64 KiB of a long answer") {
    Fixture f;
    unsigned port = freePort();
    LocalSocat server;
    REQUIRE(server.start("TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
        "SYSTEM:'head -c 3000000 /dev/zero; echo; echo END; sleep 5'"));
    RefPtr<TcpCallRequest> request = f.tcpRequest(port);
    request->receive1 = "^END$";
    REQUIRE(f.run(request, true));
    CHECK(f.error == 0);
}

TEST_CASE("A UDP check is answered by an echo, and fails on a port that reports itself closed") {
    Fixture f;
    unsigned port = freePort();
    RefPtr<UdpCallRequest> request = static_cast<UdpCallRequest*>(f.state->handler(CALL_UDP)->newRequest().get());
    request->address = serviceCheckLoopback;
    request->port = port;
    request->send1 = "ping 1";
    request->receive1 = "^ping 1$";
    LocalSocat server;
    SUBCASE("echo") {
        REQUIRE(server.start("UDP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork", "PIPE"));
        REQUIRE(f.run(request, false));
        CHECK(f.error == 0);
    }
    // The ICMP report of the closed port ends the check well before its
    // time-out, also when no answer text is expected.
    SUBCASE("closed") {
        request->timeout = 5000;
        REQUIRE(f.run(request, false));
        CHECK(f.error == CALL_FAILED);
        CHECK(f.errorString == "port unreachable");
    }
    SUBCASE("closed, expecting nothing") {
        request->timeout = 5000;
        request->receive1 = "";
        REQUIRE(f.run(request, false));
        CHECK(f.error == CALL_FAILED);
        CHECK(f.errorString == "port unreachable");
    }
}

TEST_CASE("A syslog text arrives as one datagram and gives no reply") {
    Fixture f;
    std::vector<std::string> received;
    RefPtr<UDP> listener = createUdpSocket();
    REQUIRE(listener->bind(0));
    listener->setReceiveCallback([&](const UdpPacket& packet) {
        if (!packet.error)
            received.push_back(std::string(reinterpret_cast<const char*>(packet.data), size_t(packet.length)));
    });
    RefPtr<SyslogCallRequest> request = static_cast<SyslogCallRequest*>(f.state->handler(CALL_SYSLOG)->newRequest().get());
    request->address = serviceCheckLoopback;
    request->port = listener->localPort();
    request->text = "<14>vesk: hello";
    CHECK(f.state->call(request, function<void(CallReply*)>()) == nullptr);
    REQUIRE(f.runUntil([&] { return !received.empty(); }));
    CHECK(received == std::vector<std::string>{"<14>vesk: hello"});
}

TEST_CASE("Syslog texts reach a syslog daemon unchanged, one message each") {
    Fixture f;
    unsigned port = freePort();
    LocalRsyslog daemon;
    REQUIRE(daemon.start(port));
    const std::vector<std::string> texts = {"<14>vesk: hello", "<11>vesk: service down: port unreachable"};
    for (const std::string& text : texts) {
        RefPtr<SyslogCallRequest> request =
            static_cast<SyslogCallRequest*>(f.state->handler(CALL_SYSLOG)->newRequest().get());
        request->address = serviceCheckLoopback;
        request->port = port;
        request->text = text.c_str();
        CHECK(f.state->call(request, function<void(CallReply*)>()) == nullptr);
    }
    // The daemon's file posts no message to wake the loop: look every 100 ms.
    bool arrived = false;
    for (int i = 0; i < 80 && !arrived; ++i)
        arrived = f.runUntil([&] { return daemon.messages().size() >= texts.size(); }, 100);
    REQUIRE(arrived);
    CHECK(daemon.messages() == texts);
}
