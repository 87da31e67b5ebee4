// Requests, replies and pushes through the message switch against the
// protocol test server: transaction ids, replies in any order or never,
// cancelling, push handlers, and the records' lifetimes.

#include "linkharness.h"

#include <memory>
#include <string>
#include <vector>

namespace {

Message command(uint32_t code, uint32_t n = 0) {
    Message message;
    message.setU32("sys-cmd", code);
    message.setU32("n", n);
    return message;
}

// Replies to command 1 and 2 only when command 3 comes, in reverse order;
// never to command 4; at once to anything else.
const char* scenario = R"({"handlers": [
    {"match": {"sys-cmd": 1}, "actions": [{"defer": {"reply": {"n": {"echo": "n"}}}}]},
    {"match": {"sys-cmd": 2}, "actions": [{"defer": {"reply": {"n": {"echo": "n"}}}}]},
    {"match": {"sys-cmd": 3}, "actions": [{"reply": {"n": {"echo": "n"}}}, {"flushHeld": "reverse"}]},
    {"match": {"sys-cmd": 4}, "actions": []},
    {"match": {"sys-cmd": 20}, "actions": [{"reply": {}}, {"push": {"sys-type": 5, "n": 1}},
        {"push": {"sys-type": 6, "n": 2}}, {"push": {"n": 3}}, {"push": {"sys-type": 5, "n": 4}}]},
    {"match": {"sys-cmd": 21}, "actions": [{"reply": {"n": 21}}, {"close": true}]},
    {"match": {}, "actions": [{"reply": {"n": {"echo": "n"}}}]}
]})";

// The same over TLS.
std::string secureScenario() {
    return std::string("{\"tls\": true, ") + (scenario + 1);
}

}  // namespace

TEST_CASE("Transaction ids start at 1 and go from 0xFFFFFFFE back to 1") {
    LinkHarness harness;
    TestServerProcess server(scenario);
    ClientLink link(server.port, false);
    std::vector<uint32_t> answered;
    auto note = [&](const Message& reply) { answered.push_back(reply.getU32("sys-transID")); };
    Message first = command(9);
    link.messageSwitch->request(first, note);
    CHECK(first.getU32("sys-transID") == 1);
    REQUIRE(harness.runUntil([&] { return answered.size() == 1; }));
    link.messageSwitch->setLastTransactionId(0xFFFFFFFD);
    Message second = command(9), third = command(9);
    link.messageSwitch->request(second, note);
    link.messageSwitch->request(third, note);
    REQUIRE(harness.runUntil([&] { return answered.size() == 3; }));
    CHECK(answered == std::vector<uint32_t>{1, 0xFFFFFFFE, 1});
    std::vector<std::string> requests = server.records("request");
    REQUIRE(requests.size() == 3);
    CHECK(recordValue(requests[0], "transID") == "1");
    CHECK(recordValue(requests[1], "transID") == "4294967294");
    CHECK(recordValue(requests[2], "transID") == "1");
}

TEST_CASE("Replies find their requests in any order; a cancelled request's reply and a missing one call nothing") {
    LinkHarness harness;
    TestServerProcess server(secureScenario());
    ClientLink link(server.port, true);
    std::vector<std::string> calls;
    auto called = [&](const char* who) {
        return [&calls, who](const Message& reply) { calls.push_back(who + std::to_string(reply.getU32("n"))); };
    };
    Message one = command(1, 11), two = command(2, 22), never = command(4, 44), three = command(3, 33);
    RefPtr<PendingReply> first = link.messageSwitch->request(one, called("one:"));
    RefPtr<PendingReply> second = link.messageSwitch->request(two, called("two:"));
    RefPtr<PendingReply> unanswered = link.messageSwitch->request(never, called("never:"));
    RefPtr<PendingReply> last = link.messageSwitch->request(three, called("three:"));
    // Cancelled before its reply comes.
    second = nullptr;
    REQUIRE(harness.runUntil([&] { return calls.size() == 2; }));
    harness.runFor(100);
    CHECK(calls == std::vector<std::string>{"three:33", "one:11"});
    CHECK_FALSE(first->pending());
    CHECK(unanswered->pending());
    CHECK(link.messageSwitch->pendingCount() == 1);
    CHECK(server.records("request").size() == 4);
}

TEST_CASE(
    "A record nobody keeps still gets its reply and goes afterwards; one whose callback drops its handle goes after the call") {
    LinkHarness harness;
    TestServerProcess server(scenario);
    ClientLink link(server.port, false);
    auto token = std::make_shared<int>(0);
    bool answered = false;
    Message unkept = command(9);
    link.messageSwitch->request(unkept, [token, &answered](const Message&) { answered = true; });
    REQUIRE(harness.runUntil([&] { return answered; }));
    CHECK(token.use_count() == 1);

    RefPtr<PendingReply> handle;
    bool aliveAfterRelease = false;
    Message kept = command(9);
    handle = link.messageSwitch->request(kept, [token, &handle, &aliveAfterRelease](const Message&) {
        PendingReply* record = handle.get();
        handle = nullptr;
        // The switch holds it for the length of the call.
        aliveAfterRelease = record->referenceCount() == 1 && !record->pending();
    });
    REQUIRE(harness.runUntil([&] { return !handle; }));
    CHECK(aliveAfterRelease);
    CHECK(token.use_count() == 1);

    // Records nobody keeps go with the switch.
    Message silent = command(4);
    link.messageSwitch->request(silent, [token](const Message&) {});
    link.messageSwitch->addTypeHandler(77, [token](const Message&) {});
    CHECK(token.use_count() == 3);
    link.messageSwitch = nullptr;
    CHECK(token.use_count() == 1);
}

TEST_CASE("Pushes go to the one handler of their type while it is held; others are dropped") {
    LinkHarness harness;
    TestServerProcess server(scenario);
    ClientLink link(server.port, false);
    std::vector<std::string> pushes;
    RefPtr<PendingReply> older = link.messageSwitch->addTypeHandler(
        5, [&](const Message& push) { pushes.push_back("older " + std::to_string(push.getU32("n"))); });
    RefPtr<PendingReply> handler = link.messageSwitch->addTypeHandler(
        5, [&](const Message& push) { pushes.push_back("newer " + std::to_string(push.getU32("n"))); });
    // Replaced, and letting go of the older record changes nothing.
    CHECK_FALSE(older->pending());
    older = nullptr;
    CHECK(link.messageSwitch->handlerCount() == 1);
    bool replied = false;
    Message trigger = command(20);
    link.messageSwitch->request(trigger, [&](const Message&) { replied = true; });
    REQUIRE(harness.runUntil([&] { return pushes.size() == 2; }));
    CHECK(replied);
    CHECK(pushes == std::vector<std::string>{"newer 1", "newer 4"});

    handler = nullptr;
    CHECK(link.messageSwitch->handlerCount() == 0);
    Message again = command(20);
    replied = false;
    link.messageSwitch->request(again, [&](const Message&) { replied = true; });
    REQUIRE(harness.runUntil([&] { return replied; }));
    harness.runFor(50);
    CHECK(pushes.size() == 2);
}

TEST_CASE("An object command carries its code, the undo flag and the type") {
    LinkHarness harness;
    TestServerProcess server(scenario);
    ClientLink link(server.port, false);
    bool replied = false;
    link.messageSwitch->sendObjectCommand(5, [&](const Message&) { replied = true; }, 42, nullptr, true);
    REQUIRE(harness.runUntil([&] { return replied; }));
    std::vector<std::string> requests = server.records("request");
    REQUIRE(requests.size() == 1);
    CHECK(requests[0] ==
          R"({"cmd":5,"conn":1,"event":"request","fields":{"sys-cmd":"05000000","sys-transID":"01000000",)"
          R"("sys-type":"2a000000","sys-undoable":"01"},"seq":1,"transID":1,"type":42})");
}

TEST_CASE("A reply right before the server closes arrives before the close report") {
    LinkHarness harness;
    for (bool secure : {false, true}) {
        CAPTURE(secure);
        TestServerProcess server(secure ? secureScenario() : std::string(scenario));
        ClientLink link(server.port, secure);
        std::vector<std::string> order;
        link.connection->setCloseHandler([&](const string& text) { order.push_back(text.c_str()); });
        Message last = command(21);
        link.messageSwitch->request(last, [&](const Message& reply) { order.push_back("reply " + std::to_string(reply.getU32("n"))); });
        REQUIRE(harness.runUntil([&] { return order.size() == 2; }));
        CHECK(order[0] == "reply 21");
        CHECK(order[1] == "connection closed");
    }
}

TEST_CASE("A silent server leaves requests waiting; a reset ends the link with one report") {
    LinkHarness harness;
    TestServerProcess server(R"({"handlers": [
        {"match": {"sys-cmd": 1}, "actions": [{"silence": true}]},
        {"match": {"sys-cmd": 2}, "actions": [{"reset": true}]}]})");
    ClientLink link(server.port, false);
    Message quiet = command(1);
    RefPtr<PendingReply> waiting = link.messageSwitch->request(quiet, [](const Message&) {});
    harness.runFor(300);
    CHECK(waiting->pending());
    CHECK(link.closes.empty());
    CHECK(server.records("request").size() == 1);

    TestServerProcess resetting(R"({"handlers": [{"match": {}, "actions": [{"reset": true}]}]})");
    ClientLink second(resetting.port, false);
    Message doomed = command(2);
    RefPtr<PendingReply> lost = second.messageSwitch->request(doomed, [](const Message&) {});
    REQUIRE(harness.runUntil([&] { return !second.closes.empty(); }));
    harness.runFor(50);
    CHECK(second.closes.size() == 1);
    CHECK(lost->pending());
}
