#pragma once
// Runs network calls where their "agentID" says: 0 on this computer through
// NetState::call, any other value on the server, which runs the call itself
// (-1) or hands it on to that agent. Callers see one call operation
// whatever the place; the reply completes once, later, with the answer, the
// time-out or the failure.
//
// A remote call leaves as command 0x1000B on the "Agent" type through the
// channel of an agent record. The server's record (-1, sending 0) serves
// every agent that has no record of its own. Removing a record, which the
// session does when it disconnects, ends the calls still waiting on it with
// -1 "agent down".

#include "base/function.h"
#include "common/mirrorchannel.h"
#include "core/embeddedlist.h"
#include "core/map.h"
#include "net/call.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stddef.h>
#include <stdint.h>

class Message;
class ostream;

class NetCaller : public RefCounted {
public:
    typedef function<void(CallReply*)> Callback;

    static const uint32_t agentCommand = 0x1000B;
    static const int32_t serverAgent = -1;

    // Where the calls for one agent id go.
    class Agent : public RefCounted {
    public:
        Agent(int32_t id, uint32_t remoteId, MirrorChannel* channel, uint32_t agentType);
        // Fails every outstanding call with -1 "agent down", each from its
        // own 0 ms timer.
        ~Agent() override;

        int32_t id;
        // The "agentID" a request carries when it leaves through this record.
        uint32_t remoteId;
        RefPtr<MirrorChannel> channel;
        // The type number of the session's "Agent" mirror ("sys-type").
        uint32_t agentType;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
        // The replies still waiting; a reply leaves when it is answered or
        // released.
        EmbeddedList<CallReply, offsetof(CallReply, agentLink)> outstanding;
#pragma GCC diagnostic pop
    };

    NetCaller();
    // Removes every agent record (their calls fail with "agent down").
    ~NetCaller() override;

    // The new reply (the caller keeps it for as long as it wants the
    // result, and abandons the call by releasing it), or null when there is
    // nothing to wait for (a local call without a handler). The callback
    // runs at most once, never inside call. The request is left as it was.
    [[nodiscard]] RefPtr<CallReply> call(CallRequest* request, const Callback& callback);

    // Files a record (replacing one with the same id) and answers it.
    Agent* addAgent(int32_t id, uint32_t remoteId, MirrorChannel* channel, uint32_t agentType);
    // False when there is no such record.
    bool removeAgent(int32_t id);
    Agent* agent(int32_t id) const;
    size_t agentCount() const;

private:
    static void onAnswer(CallReply* reply, const Message& message);
    // "NetCaller(%p): " on the debug log.
    ostream& log() const;

    map<int32_t, RefPtr<Agent>> agents;
};
