// Network calls: every call completes exactly once, never inside
// NetState::call; failures found while starting come through a 0 ms timer,
// silence through the time-out; late completions are dropped; releasing the
// reply abandons the call.

#include "net/call.h"

#include "base/assert.h"
#include "callfixture.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// A handler whose calls the test completes by hand.
class ScriptedHandler : public CallHandler {
public:
    enum Mode { wait, failAtOnce, nothingToWaitFor };
    Mode mode = wait;

    RefPtr<CallReply> call(CallRequest*) override {
        if (mode == nothingToWaitFor)
            return nullptr;
        RefPtr<CallReply> reply = new CallReply;
        if (mode == failAtOnce)
            reply->failLater("no route", 7);
        return reply;
    }
};

struct CallOutcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
    uint32_t duration = 0;
    uint32_t requestType = 0;
};

function<void(CallReply*)> recordInto(CallOutcome& outcome) {
    return [&outcome](CallReply* reply) {
        ++outcome.calls;
        outcome.error = reply->error;
        outcome.errorString = text(reply->errorString);
        outcome.duration = reply->duration;
        outcome.requestType = reply->requestType;
    };
}

struct RequestFixture : CallFixture {
    RefPtr<ScriptedHandler> handler = new ScriptedHandler;
    RefPtr<CallRequest> request = new CallRequest(CALL_TCP);
    CallOutcome outcome;

    RequestFixture() { state->setHandler(CALL_TCP, handler); }
    RefPtr<CallReply> start() { return state->call(request, recordInto(outcome)); }
};

std::vector<std::string> assertLines;
void recordAssert(const char* line) {
    assertLines.push_back(line);
}

}  // namespace

TEST_CASE("A finished call is called back once, after NetState::call returned, with its duration") {
    RequestFixture f;
    RefPtr<CallReply> reply = f.start();
    REQUIRE(reply);
    CHECK(f.outcome.calls == 0);
    CHECK(reply->requestType == CALL_TCP);
    CHECK(reply->start == 1000);
    f.advance(250);
    reply->finish();
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.duration == 250);
    CHECK(f.outcome.error == 0);
    // A retransmitted answer, then the time-out's moment: both dropped.
    reply->finish();
    f.advance(20000);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == 0);
}

TEST_CASE("A reply completed with an outcome loaded from elsewhere keeps its duration") {
    RequestFixture f;
    RefPtr<CallReply> reply = f.start();
    f.advance(100);
    reply->duration = 7;
    reply->error = 3;
    reply->complete();
    reply->finish();
    f.advance(20000);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.duration == 7);
    CHECK(f.outcome.error == 3);
}

TEST_CASE("A failure found while starting is delivered by a 0 ms timer, with duration 0 and no time-out") {
    RequestFixture f;
    f.handler->mode = ScriptedHandler::failAtOnce;
    f.request->timeout = 50;
    RefPtr<CallReply> reply = f.start();
    REQUIRE(reply);
    CHECK(f.outcome.calls == 0);
    // The answer that might still come is dropped: the failure was decided.
    reply->finish();
    CHECK(f.outcome.calls == 0);
    f.advance(0);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == 7);
    CHECK(f.outcome.errorString == "no route");
    CHECK(f.outcome.duration == 0);
    f.advance(1000);
    CHECK(f.outcome.calls == 1);
}

TEST_CASE("Silence ends in the time-out; an answer after it is dropped") {
    RequestFixture f;
    f.request->timeout = 500;
    RefPtr<CallReply> reply = f.start();
    f.advance(499);
    CHECK(f.outcome.calls == 0);
    f.advance(1);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == CALL_TIMEOUT);
    CHECK(f.outcome.errorString == "timeout");
    CHECK(f.outcome.duration == 500);
    CHECK(f.outcome.requestType == CALL_TCP);
    reply->finish();
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == CALL_TIMEOUT);
}

TEST_CASE("A time-out of 0 fires at the next timer pass unless the call completed first") {
    RequestFixture f;
    f.request->timeout = 0;
    RefPtr<CallReply> late = f.start();
    CallOutcome early;
    RefPtr<CallReply> answered = f.state->call(f.request, recordInto(early));
    answered->finish();
    f.advance(0);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == CALL_TIMEOUT);
    CHECK(early.calls == 1);
    CHECK(early.error == 0);
}

TEST_CASE("Releasing the reply abandons the call: its timer goes and nothing calls back") {
    RequestFixture f;
    RefPtr<CallReply> reply = f.start();
    CHECK(getTimerManager()->pendingCount() == 1);
    reply = nullptr;
    CHECK(getTimerManager()->pendingCount() == 0);
    f.advance(20000);
    CHECK(f.outcome.calls == 0);
}

TEST_CASE("The callback may drop the last reference to its reply") {
    RequestFixture f;
    RefPtr<CallReply> reply;
    int calls = 0;
    // Time-out, deferred failure and finish each with the holder released inside.
    for (int round = 0; round < 3; ++round) {
        f.handler->mode = round == 1 ? ScriptedHandler::failAtOnce : ScriptedHandler::wait;
        f.request->timeout = 10;
        reply = f.state->call(f.request, [&](CallReply*) {
            ++calls;
            reply = nullptr;
        });
        if (round == 2)
            reply->finish();
        else
            f.advance(10);
        CHECK(reply.get() == nullptr);
    }
    CHECK(calls == 3);
}

TEST_CASE("A handler with nothing to wait for makes NetState::call return null") {
    RequestFixture f;
    f.handler->mode = ScriptedHandler::nothingToWaitFor;
    CHECK(f.start() == nullptr);
    f.advance(20000);
    CHECK(f.outcome.calls == 0);
}

TEST_CASE("A request type of REMOTE_MAX or more is a programming error") {
    RequestFixture f;
    AssertHook old = setAssertHook(&recordAssert);
    assertLines.clear();
    RefPtr<CallRequest> bare = new CallRequest;
    CHECK(bare->requestType == REMOTE_MAX);
    CHECK(f.state->call(bare, recordInto(f.outcome)) == nullptr);
    setAssertHook(old);
    REQUIRE(assertLines.size() == 1);
    CHECK(assertLines[0].find("ASSERT obj->requestType < REMOTE_MAX failed in ") != std::string::npos);
    CHECK(assertLines[0].find("NetState::call(CallRequest*, function<") != std::string::npos);
    CHECK(assertLines[0].find("at net/call:") != std::string::npos);
}

TEST_CASE("Requests and replies start with their defaults; the base handler makes bare ones") {
    RefPtr<CallHandler> handler = new ScriptedHandler;
    RefPtr<CallRequest> request = handler->newRequest();
    CHECK(request->requestType == REMOTE_MAX);
    CHECK(request->agentID == 0xFFFFFFFFu);
    CHECK(request->timeout == 10000);
    CHECK(request->getId() == 0xFFFFFFFFu);
    CHECK(text(request->getName()).empty());
    RefPtr<CallReply> reply = handler->newReply();
    CHECK(reply->requestType == REMOTE_MAX);
    CHECK_FALSE(reply->callback);
    CHECK_FALSE(reply->timer.pending());
    CHECK(reply->error == 0);
    CHECK_FALSE(reply->isCompleted());
}

TEST_CASE("errorText of the shared codes") {
    struct Case {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0, ""}, {1000, "timeout"}, {0xFFFFFFFFu, "failed"}, {5, "error code 5"}, {0xFFFFFFFEu, "error code -2"}};
    for (const Case& c : cases) {
        CAPTURE(c.code);
        CHECK(text(errorText(c.code)) == c.text);
    }
}

TEST_CASE("Rates are bits per second of each counter over the interval since the last computation") {
    NetState state;
    CHECK(&state.counters == &getTrafficCounters());
    state.lastRateTime = 5000000;
    state.counters.add(TrafficCounters::bytesReceived, 1000);
    state.counters.add(TrafficCounters::bytesSent, 250);
    // Less than a millisecond later: nothing is computed.
    state.updateRates(5000999);
    CHECK(state.rates[TrafficCounters::bytesReceived] == 0);
    state.updateRates(5000000 + 2000000);
    CHECK(state.rates[TrafficCounters::bytesReceived] == 4000);
    CHECK(state.rates[TrafficCounters::bytesSent] == 1000);
    CHECK(state.rates[TrafficCounters::datagramsSent] == 0);
    CHECK(state.previous[TrafficCounters::bytesReceived] == state.counters[TrafficCounters::bytesReceived]);
    CHECK(state.lastRateTime == 7000000);
    state.updateRates(8000000);
    CHECK(state.rates[TrafficCounters::bytesReceived] == 0);
}
