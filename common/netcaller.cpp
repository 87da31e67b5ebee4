#include "common/netcaller.h"

#include "base/clock.h"
#include "base/formatstring.h"
#include "base/log.h"
#include "base/message.h"
#include "net/calltypes.h"
#include "core/ios.h"
#include "core/text.h"

namespace {

// What a remote call keeps besides its reply: the channel's handle, which
// cancels the server request when released, and the caller's callback.
// The reply's own callback holds it, so releasing the reply cancels.
class RemoteCall : public RefCounted {
public:
    RefPtr<Request> handle;
    NetCaller::Callback callback;
};

void failReply(CallReply* reply, const string& text, uint32_t code) {
    if (reply->isCompleted())
        return;
    reply->duration = getTickMillis() - reply->start;
    reply->failLater(text, code);
}

}  // namespace

NetCaller::Agent::Agent(int32_t id, uint32_t remoteId, MirrorChannel* channel, uint32_t agentType)
    : id(id), remoteId(remoteId), channel(channel), agentType(agentType) {}

NetCaller::Agent::~Agent() {
    debugLog() << "NetCaller::~Agent() " << int(id) << endl;
    for (auto position = outstanding.begin(); position != outstanding.end(); ++position)
        failReply(&*position, "agent down", CALL_FAILED);
    outstanding.clear();
    channel = nullptr;
}

NetCaller::NetCaller() {}

NetCaller::~NetCaller() {
    agents.clear();
}

ostream& NetCaller::log() const {
    return debugLog() << formatString("NetCaller(%p): ", static_cast<const void*>(this));
}

RefPtr<CallReply> NetCaller::call(CallRequest* request, const Callback& callback) {
    NetState* state = getNetState();
    if (request->agentID == 0)
        return state ? state->call(request, callback) : nullptr;

    CallHandler* handler = state ? state->handler(request->requestType) : nullptr;
    // The answer loads into a reply of the request's kind even when this
    // client has no handler of its own for it.
    RefPtr<CallReply> reply = handler ? handler->newReply() : createCallReply(request->requestType);
    RefPtr<RemoteCall> remote = new RemoteCall;
    remote->callback = callback;
    reply->callback = [remote](CallReply* completed) {
        // Whatever ends the call, the server request goes with it: a late
        // answer then has nowhere to arrive.
        remote->handle = nullptr;
        if (remote->callback)
            remote->callback(completed);
    };
    reply->requestType = request->requestType;
    reply->start = getTickMillis();

    int32_t agentId = int32_t(request->agentID);
    Agent* target = agent(agentId);
    uint32_t sentId = request->agentID;
    if (target)
        sentId = target->remoteId;
    else if (agentId != serverAgent)
        target = agent(serverAgent);
    if (!target) {
        reply->failLater(formatString("unknown agent %u", request->agentID), CALL_FAILED);
        return reply;
    }

    Message message;
    message.setU32("sys-type", target->agentType);
    message.setU32("sys-cmd", agentCommand);
    // The id goes out in the message only: the caller's request stays as it
    // was, so that calling it again goes to the same place.
    uint32_t ownId = request->agentID;
    request->agentID = sentId;
    request->save(message, 1);
    request->agentID = ownId;

    // Raw: the reply holds the request through its callback.
    CallReply* answered = reply;
    remote->handle =
        target->channel->request(message, [answered](const Message& answer) { onAnswer(answered, answer); });
    if (!remote->handle) {
        reply->failLater("agent down", CALL_FAILED);
        return reply;
    }
    reply->startTimeout(request->timeout);
    target->outstanding.pushBack(reply);
    return reply;
}

void NetCaller::onAnswer(CallReply* reply, const Message& message) {
    // An answer after the time-out or a failure would overwrite the outcome
    // the caller has already been given.
    if (reply->isCompleted())
        return;
    reply->agentLink.unlink();
    reply->load(message, 1);
    // A refusal by the server carries none of the reply's fields: left as
    // loaded it would read as a success.
    if (message.hasError() && reply->error == CALL_SUCCESS) {
        reply->error = CALL_FAILED;
        reply->errorString = message.getError();
        reply->duration = getTickMillis() - reply->start;
    }
    reply->complete();
}

NetCaller::Agent* NetCaller::addAgent(int32_t id, uint32_t remoteId, MirrorChannel* channel, uint32_t agentType) {
    log() << "add agent " << int(id) << " " << unsigned(remoteId) << endl;
    RefPtr<Agent> record = new Agent(id, remoteId, channel, agentType);
    auto result = agents.insert(id, record);
    if (!result.inserted) {
        // The old record's calls end as on a disconnect.
        RefPtr<Agent> old = result.position->value;
        result.position->value = record;
    }
    return record;
}

bool NetCaller::removeAgent(int32_t id) {
    auto position = agents.find(id);
    if (position == agents.end())
        return false;
    // Out of the tree before its calls fail.
    RefPtr<Agent> old = position->value;
    agents.erase(position);
    return true;
}

NetCaller::Agent* NetCaller::agent(int32_t id) const {
    auto position = agents.find(id);
    return position == agents.end() ? nullptr : position->value.get();
}

size_t NetCaller::agentCount() const {
    return agents.size();
}
