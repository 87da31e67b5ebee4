// Whole messages over the link, against the protocol test server: every
// framing the server can choose, plain and TLS, parse errors in the middle
// of the stream, and a message too long to send.

#include "linkharness.h"

#include "base/log.h"
#include "base/log_capture.h"
#include "net/ioloop.h"

#include <string>
#include <vector>

namespace {

// Replies to every request with its "n" and a long "pad", so that messages
// span frames.
const char* echoHandlers = R"("handlers": [{"match": {"sys-cmd": 1},
    "actions": [{"reply": {"n": {"echo": "n"}, "pad": {"echo": "pad"}}}]}])";

Message numbered(uint32_t n) {
    Message message;
    message.setU32("sys-cmd", 1);
    message.setU32("n", n);
    message.setString("pad", string(n * 97 % 700, char('a' + n % 26)));
    return message;
}

}  // namespace

TEST_CASE("Messages go both ways whole and in order, whatever frames the server cuts") {
    struct Case {
        const char* name;
        bool secure;
        const char* framing;
    };
    const Case cases[] = {
        {"plain", false, R"({})"},
        {"plain, 5-byte frames, several messages a frame", false, R"({"maxPayload": 5, "coalesce": true})"},
        {"plain, a byte a read", false, R"({"split": "every-byte", "delayMs": 0.2})"},
        {"tls", true, R"({})"},
        {"tls, 7-byte frames, one frame a read", true, R"({"maxPayload": 7, "split": "every-frame", "delayMs": 0})"},
    };
    LinkHarness harness;
    for (const Case& c : cases) {
        INFO(c.name);
        TestServerProcess server(std::string("{\"tls\": ") + (c.secure ? "true" : "false") +
                                 ", \"framing\": " + c.framing + ", " + echoHandlers + "}");
        ClientLink link(server.port, c.secure);
        std::vector<Message> received;
        link.messenger->setMessageHandler([&](const Message& message) { received.push_back(message); });
        for (uint32_t n = 1; n <= 4; ++n)
            CHECK(link.messenger->send(numbered(n)));
        REQUIRE(harness.runUntil([&] { return received.size() == 4 || !link.closes.empty(); }, 20000));
        for (uint32_t n = 1; n <= 4; ++n) {
            CHECK(received[n - 1].getU32("sys-cmd") == 7);
            CHECK(received[n - 1].getU32("n") == n);
            CHECK(received[n - 1].getString("pad") == numbered(n).getString("pad"));
        }
        CHECK(link.closes.empty());
        std::vector<std::string> requests = server.records("request");
        REQUIRE(requests.size() == 4);
        CHECK(recordValue(requests[2], "seq") == "3");
        CHECK(recordValue(requests[2], "n") == "\"03000000\"");
        if (c.secure) {
            std::vector<std::string> tls = server.records("tls");
            REQUIRE(tls.size() == 1);
            CHECK(recordValue(tls[0], "cipher").rfind("\"ADH-AES", 0) == 0);
        }
    }
}

TEST_CASE("A message that does not parse is logged and the next one is read") {
    LinkHarness harness;
    TestServerProcess server(R"({"handlers": [{"match": {}, "actions": [
        {"raw": "0000"}, {"raw": "000305ffff"}, {"push": {"sys-type": 9, "n": 2}}]}]})");
    ClientLink link(server.port, false);
    std::vector<Message> received;
    link.messenger->setMessageHandler([&](const Message& message) { received.push_back(message); });
    LogCapture log(debugLog());
    Message hello;
    hello.setU32("sys-cmd", 0);
    link.messenger->send(hello);
    REQUIRE(harness.runUntil([&] { return !received.empty(); }));
    CHECK(received[0].getU32("n") == 2);
    CHECK(log.text() == "VeskMessenger: received msg parse failed 0\nVeskMessenger: received msg parse failed 3\n");
}

TEST_CASE("A message whose wire form exceeds 65,535 bytes is logged and not sent") {
    LinkHarness harness;
    TestServerProcess server(R"({"handlers": [{"match": {}, "actions": [{"reply": {}}]}]})");
    ClientLink link(server.port, false);
    int replies = 0;
    link.messenger->setMessageHandler([&](const Message&) { ++replies; });
    Message big;
    big.setU32("sys-cmd", 1);
    big.setString("a", string(40000, 'a'));
    big.setString("b", string(30000, 'b'));
    {
        LogCapture log(debugLog());
        CHECK_FALSE(link.messenger->send(big));
        CHECK(log.text().find("VeskMessenger: send msg too long 4294967295 backtrace:[") != std::string::npos);
    }
    Message little;
    little.setU32("sys-cmd", 2);
    CHECK(link.messenger->send(little));
    REQUIRE(harness.runUntil([&] { return replies == 1; }));
    harness.runFor(50);
    std::vector<std::string> requests = server.records("request");
    REQUIRE(requests.size() == 1);
    CHECK(recordValue(requests[0], "cmd") == "2");
}

TEST_CASE("Once the layer above lets go of the messenger in a handler, it delivers nothing more") {
    LinkHarness harness;
    TestServerProcess server(R"({"framing": {"coalesce": true}, "handlers": [{"match": {}, "actions": [
        {"push": {"n": 1}}, {"push": {"n": 2}}, {"push": {"n": 3}}]}]})");
    ClientLink link(server.port, false);
    link.messageSwitch = nullptr;
    std::vector<uint32_t> received;
    link.messenger->setMessageHandler([&](const Message& message) {
        received.push_back(message.getU32("n"));
        link.messenger = nullptr;
    });
    Message hello;
    hello.setU32("sys-cmd", 0);
    link.messenger->send(hello);
    REQUIRE(harness.runUntil([&] { return !received.empty(); }));
    harness.runFor(100);
    CHECK(received == std::vector<uint32_t>{1});
}

TEST_CASE("A burst read at once leaves the loop its turns while it is handed on, in order, and before the close") {
    // 2,000 pushes that are all in the socket before the first is taken,
    // then the reply and the server's close. Each push costs its handler
    // 0.1 ms, so that handing them on takes far longer than the messenger
    // may go on without the loop's idle turn.
    const uint32_t count = 2000;
    std::string actions;
    for (uint32_t n = 1; n <= count; ++n)
        actions += "{\"push\": {\"sys-type\": 9, \"n\": " + std::to_string(n) + "}}, ";
    LinkHarness harness;
    TestServerProcess server(R"({"framing": {"coalesce": true}, "handlers": [{"match": {"sys-cmd": 1}, "actions": [)" +
                             actions + R"({"reply": {}}, {"close": {}}]}]})");
    ClientLink link(server.port, false);
    link.messageSwitch = nullptr;
    std::vector<uint32_t> received;
    unsigned ticks = 0;
    unsigned ticksDuring = 0;
    bool replied = false;
    bool replyAfterPushes = false;
    link.messenger->setMessageHandler([&](const Message& message) {
        if (message.getU32("sys-cmd") == 7) {
            replied = true;
            replyAfterPushes = received.size() == count;
            return;
        }
        if (received.empty())
            ticks = 0;
        received.push_back(message.getU32("n"));
        if (received.size() == count)
            ticksDuring = ticks;
        uint64_t until = ioClockMicros() + 100;
        while (ioClockMicros() < until) {
        }
    });
    // Taken once the server has sent it all.
    link.medium->holdReading(true);
    Message ask;
    ask.setU32("sys-cmd", 1);
    link.messenger->send(ask);
    REQUIRE(harness.runUntil([&] { return !server.records("request").empty(); }, 20000));
    harness.runFor(300);
    RefPtr<Timer> tick;
    std::function<void()> arm = [&] {
        tick = new Timer(1, [&] {
            ++ticks;
            arm();
        });
    };
    arm();
    link.medium->holdReading(false);
    REQUIRE(harness.runUntil([&] { return !link.closes.empty(); }, 30000));
    tick = nullptr;
    REQUIRE(received.size() == count);
    bool inOrder = true;
    for (uint32_t n = 1; n <= count; ++n)
        inOrder = inOrder && received[n - 1] == n;
    CHECK(inOrder);
    CHECK(replied);
    CHECK(replyAfterPushes);
    CHECK(link.closes == std::vector<std::string>{"connection closed"});
    // Timers come only when no message is posted: without the messenger's
    // pauses the socket's events kept them out until the burst was over.
    CHECK(ticksDuring >= 5);
    CHECK_FALSE(link.messenger->holding());
}

TEST_CASE("A burst goes on being handed on while a loop of the platform's own runs, which takes no idle turn") {
    // As while a menu is open or a window is moved: the platform's loop
    // dispatches messages and timers but runs no idle work, so the slow
    // timer alone hands the held messages on.
    const uint32_t count = 600;
    std::string actions;
    for (uint32_t n = 1; n <= count; ++n)
        actions += "{\"push\": {\"sys-type\": 9, \"n\": " + std::to_string(n) + "}}, ";
    LinkHarness harness;
    TestServerProcess server(R"({"framing": {"coalesce": true}, "handlers": [{"match": {"sys-cmd": 1}, "actions": [)" +
                             actions + R"({"reply": {}}]}]})");
    ClientLink link(server.port, false);
    link.messageSwitch = nullptr;
    std::vector<uint32_t> received;
    link.messenger->setMessageHandler([&](const Message& message) {
        if (message.getU32("sys-cmd") == 7)
            return;
        received.push_back(message.getU32("n"));
        // Each costs its handler 0.1 ms: far more than one turn's budget in
        // all.
        uint64_t until = ioClockMicros() + 100;
        while (ioClockMicros() < until) {
        }
    });
    link.medium->holdReading(true);
    Message ask;
    ask.setU32("sys-cmd", 1);
    link.messenger->send(ask);
    REQUIRE(harness.runUntil([&] { return !server.records("request").empty(); }, 20000));
    harness.runFor(300);
    link.medium->holdReading(false);
    bool expired = false;
    RefPtr<Timer> guard = new Timer(30000, [&] { expired = true; });
    while (received.size() < count && !expired) {
        MSG message;
        if (GetMessageW(&message, nullptr, 0, 0) <= 0)
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    guard = nullptr;
    CHECK(received.size() == count);
    bool inOrder = true;
    for (size_t n = 0; n < received.size(); ++n)
        inOrder = inOrder && received[n] == n + 1;
    CHECK(inOrder);
}
