#include "net/call.h"

#include "base/assert.h"
#include "base/clock.h"
#include "base/formatstring.h"

#include <string.h>


string errorText(uint32_t code) {
    switch (code) {
    case CALL_SUCCESS:
        return string();
    case CALL_TIMEOUT:
        return "timeout";
    case CALL_FAILED:
        return "failed";
    default:
        return formatString("error code %d", int32_t(code));
    }
}

// Requests -------------------------------------------------------------------

CallRequest::CallRequest(uint32_t requestType)
    : requestType(requestType), agentID(noId), timeout(defaultCallTimeout) {}

// Replies --------------------------------------------------------------------

CallReply::CallReply()
    : requestType(REMOTE_MAX), start(0), error(CALL_SUCCESS), duration(0), state(State::open) {}

CallReply::~CallReply() {}

void CallReply::deliver() {
    // The callback usually drops the caller's reference, the last one.
    RefPtr<CallReply> self(this);
    if (callback)
        callback(this);
}

void CallReply::finish() {
    if (state != State::open)
        return;
    duration = getTickMillis() - start;
    complete();
}

void CallReply::complete() {
    if (state != State::open)
        return;
    state = State::done;
    // Cancels the time-out.
    timer.stop();
    deliver();
}

void CallReply::failLater(const string& text, uint32_t code) {
    if (state != State::open)
        return;
    state = State::failing;
    errorString = text;
    error = code;
    timer.start(0, [this] {
        state = State::done;
        deliver();
    });
}

void CallReply::startTimeout(uint32_t timeout) {
    if (state != State::open)
        return;
    timer.start(timeout, [this] { onTimeout(); });
}

void CallReply::onTimeout() {
    if (state != State::open)
        return;
    state = State::done;
    error = CALL_TIMEOUT;
    errorString = errorText(CALL_TIMEOUT);
    duration = getTickMillis() - start;
    deliver();
}

// Handlers -------------------------------------------------------------------

RefPtr<CallRequest> CallHandler::newRequest() {
    return new CallRequest(REMOTE_MAX);
}

RefPtr<CallReply> CallHandler::newReply() {
    return new CallReply;
}

// The network state ----------------------------------------------------------

namespace {

NetState* processNetState = nullptr;

}  // namespace

NetState::NetState() : counters(getTrafficCounters()), lastRateTime(getTickMicros()), tlsContext(nullptr) {
    // Rates count from what the counters hold now.
    memcpy(previous, counters.values, sizeof previous);
    memset(rates, 0, sizeof rates);
}

NetState::~NetState() {}

RefPtr<CallReply> NetState::call(CallRequest* obj, function<void(CallReply*)> callback) {
    ASSERT(obj->requestType < REMOTE_MAX);
    if (obj->requestType >= REMOTE_MAX)
        return nullptr;
    CallHandler* target = handlers[obj->requestType];
    if (!target)
        return nullptr;
    RefPtr<CallReply> reply = target->call(obj);
    if (!reply)
        return nullptr;
    reply->callback = static_cast<function<void(CallReply*)>&&>(callback);
    reply->requestType = obj->requestType;
    reply->start = getTickMillis();
    // A failure found while starting has its 0 ms timer already.
    if (!reply->timer.pending())
        reply->startTimeout(obj->timeout);
    return reply;
}

CallRunner localCallRunner() {
    return [](CallRequest* request, const function<void(CallReply*)>& callback) -> RefPtr<CallReply> {
        NetState* state = getNetState();
        return state ? state->call(request, callback) : nullptr;
    };
}

CallHandler* NetState::handler(uint32_t requestType) const {
    return requestType < REMOTE_MAX ? handlers[requestType].get() : nullptr;
}

void NetState::setHandler(uint32_t requestType, const RefPtr<CallHandler>& handler) {
    ASSERT(requestType < REMOTE_MAX);
    if (requestType < REMOTE_MAX)
        handlers[requestType] = handler;
}

void NetState::updateRates(uint64_t nowMicros) {
    uint64_t elapsed = (nowMicros - lastRateTime) / 1000;
    if (elapsed == 0)
        return;
    for (size_t i = 0; i < counterCount; ++i) {
        rates[i] = (counters.values[i] - previous[i]) * 8000 / elapsed;
        previous[i] = counters.values[i];
    }
    lastRateTime = nowMicros;
}

NetState* getNetState() {
    return processNetState;
}

NetState* createNetState() {
    if (!processNetState)
        processNetState = new NetState;
    return processNetState;
}

void destroyNetState() {
    delete processNetState;
    processNetState = nullptr;
}
