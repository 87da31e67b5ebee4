#pragma once
// Network calls: a request object that says what to do, a reply object that
// carries the outcome, and one handler per request type that turns the
// first into the second. Requests and replies are model objects, so that a
// request can also travel to the server or an agent as a message and its
// reply be loaded from the answer (net/calltypes.h registers them).
//
// A call completes exactly once, and never inside the call that starts it:
// failures found while starting come through a 0 ms timer, answers through
// the socket events of the main loop, silence through the time-out. Once a
// reply has completed, a late answer, a retransmission or the time-out is
// dropped. The holder of the reply abandons the call by releasing it.

#include "base/function.h"
#include "base/objecttype.h"
#include "base/timerslot.h"
#include "core/embeddedlist.h"
#include "net/pendingreply.h"
#include "net/trafficcounters.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

// Request types, one handler each.
enum CallRequestType : uint32_t {
    CALL_PING = 0,
    CALL_SNMP = 1,
    CALL_TCP = 2,
    CALL_UDP = 3,
    CALL_DNS = 4,
    CALL_NETBIOS = 5,
    CALL_MAIL = 6,
    CALL_SYSLOG = 7,
    // The number of handler slots; also the type of a reply not started and
    // of a bare request.
    REMOTE_MAX = 8,
};

// Error codes shared by all calls.
const uint32_t CALL_SUCCESS = 0;
const uint32_t CALL_TIMEOUT = 1000;
const uint32_t CALL_FAILED = 0xFFFFFFFFu;
const uint32_t defaultCallTimeout = 10000;

// The text of a shared code: empty for 0, "timeout" for 1000, "failed" for
// -1, "error code %d" for the rest. Handlers fall back to it for codes
// outside their own lists.
string errorText(uint32_t code);

class CallRequest : public ObjectType<CallRequest, BaseObject> {
public:
    OBJECT_TYPE("CallRequest");
    explicit CallRequest(uint32_t requestType = REMOTE_MAX);

    uint32_t requestType;
    // The agent that is to run the call: 0 this client, -1 the server.
    uint32_t agentID;
    // Milliseconds.
    uint32_t timeout;
};

class CallReply : public ObjectType<CallReply, BaseObject> {
public:
    OBJECT_TYPE("CallReply");
    CallReply();
    // Cancels the timer; the agent link leaves its list.
    ~CallReply() override;

    // The normal completion: clears the timer, sets the duration, calls the
    // callback while holding a reference. Nothing happens when the reply
    // has already completed or is failing.
    void finish();
    // The completion of a reply whose outcome was loaded from elsewhere (a
    // call run by an agent or the server): like finish, but the duration
    // stays as loaded.
    void complete();
    // A failure found while starting: keeps the text and the code and
    // replaces the timer by a 0 ms one that delivers the callback. The
    // duration stays 0. Nothing happens when the reply has already
    // completed or is failing.
    void failLater(const string& text, uint32_t code);
    // Starts the time-out (NetState::call does, unless a failure is already
    // on its way): `timeout` ms from now the call completes with 1000
    // "timeout".
    void startTimeout(uint32_t timeout);

    // Completed (callback delivered or about to be), or failing.
    bool isCompleted() const { return state != State::open; }

    uint32_t requestType;
    // The place of the reply in the list of calls that one agent keeps.
    EmbeddedLink agentLink;
    function<void(CallReply*)> callback;
    // The pending time-out or deferred failure.
    TimerSlot timer;
    // Tick count when the call was started.
    uint32_t start;
    uint32_t error;
    string errorString;
    uint32_t duration;

private:
    enum class State { open, failing, done };

    void deliver();
    void onTimeout();

    State state;
};

// Runs a call somewhere and answers its reply (null when nothing was
// started), as NetState::call does here and a session's network caller does
// where the request's agent says.
typedef function<RefPtr<CallReply>(CallRequest* request, const function<void(CallReply*)>& callback)> CallRunner;
// The runner of NetState::call in this client.
CallRunner localCallRunner();

// Turns requests of one type into replies.
class CallHandler : public RefCounted {
public:
    // Starts the call: a new reply, or null when there is nothing to wait
    // for. Never calls back before it returns.
    virtual RefPtr<CallReply> call(CallRequest* request) = 0;
    // A new request of the handler's type with its defaults (the base: a
    // bare request of type 8).
    virtual RefPtr<CallRequest> newRequest();
    // A new reply, not started (the base: a bare reply).
    virtual RefPtr<CallReply> newReply();
};

// The process's network state: the handlers of the request types, the
// rates of the traffic counters, and the buffers the session's transport
// shares. The counters themselves are the process's TrafficCounters, which
// every socket adds to whether or not this state exists yet.
class NetState {
public:
    static const size_t counterCount = TrafficCounters::count;
    static const size_t receiveBufferSize = 8192;
    static const size_t sendBufferSize = 2 + 65535;

    // Empty handler table; the program entry fills it (setHandler).
    NetState();
    ~NetState();
    NetState(const NetState&) = delete;
    NetState& operator=(const NetState&) = delete;

    // Runs the request with the handler of its type; a type of REMOTE_MAX
    // or more is a programming error. The reply gets the callback, the
    // request type, the start tick and (unless a failure is already on its
    // way) the time-out. The caller keeps the reply for as long as it wants
    // the result; null means there is nothing to wait for.
    [[nodiscard]] RefPtr<CallReply> call(CallRequest* obj, function<void(CallReply*)> callback);

    CallHandler* handler(uint32_t requestType) const;
    void setHandler(uint32_t requestType, const RefPtr<CallHandler>& handler);

    // Bits per second of each counter since the last computation, at the
    // time given (tick count times 1000); nothing when no millisecond has
    // passed.
    void updateRates(uint64_t nowMicros);

    TrafficCounters& counters;
    uint64_t previous[counterCount];
    uint64_t rates[counterCount];
    uint64_t lastRateTime;
    RefPtr<CallHandler> handlers[REMOTE_MAX];

    // Shared by every socket read of the session's transport.
    uint8_t receiveBuffer[receiveBufferSize];
    // The process's TLS context, made by the first TLS connection.
    void* tlsContext;
};

// The process's state, null before createNetState and after
// destroyNetState. The start-up makes it after the base globals and before
// the client context.
NetState* getNetState();
NetState* createNetState();
void destroyNetState();
