#pragma once
// The client's link to one monitoring server: resolves the saved server's
// address, opens a plain or TLS connection, stacks the messenger and the
// message switch on it, logs in, loads the root list and the "Server
// Configuration", checks the server's version and keeps the link alive.
// Every change of state goes to one state callback.
//
// State reports made from inside connect and disconnect are deferred through
// a zero-delay timer, so the caller's callback never runs inside its own
// call; reports made from network callbacks are immediate.
#include "base/function.h"
#include "base/message.h"
#include "base/timer.h"
#include "common/amirror.h"
#include "common/dbhelper.h"
#include "common/mirrorchannel.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"
#include "common/netcaller.h"
#include "common/serverentry.h"
#include "net/call.h"
#include "net/messageswitch.h"
#include "net/pendingreply.h"
#include "net/veskmessenger.h"
#include "refcounted.h"
#include "refptr.h"
#include "text.h"
#include <stdint.h>

class Config;
class IEvent;
class ostream;

enum SessionState : int32_t {
    SessionDisconnected = 0,
    SessionConnecting = 1,
    SessionConnected = 2,
    SessionFailed = 3,
    SessionVersionMismatch = 4,
};

class Session : public RefCounted {
public:
    typedef function<void(SessionState)> StateCallback;
    typedef PendingReply::Callback ReplyCallback;

    static const uint32_t keepAliveInterval = 30000;
    // Keep-alives sent in a row without any reply before the link counts
    // as dead.
    static const unsigned keepAliveLimit = 2;
    static const uint32_t resolveTimeout = 10000;

    Session();
    ~Session() override;

    void connect(ServerEntry* entry, const StateCallback& callback);
    void disconnect();
    // Null (and the callback is never called) without a link.
    PendingReply* request(Message& message, const ReplyCallback& callback);

    SessionState state() const { return currentState; }
    const string& stateText() const { return currentText; }
    MessageSwitch* messageSwitch() const { return link; }
    MirrorRegistry* registry() const { return mirrors; }
    ServerEntry* serverEntry() const { return entry; }
    uint32_t serverAddress() const { return address; }
    const string& serverVersion() const { return version; }
    NetCaller* netCaller() const { return caller; }
    // The router of database pushes; only while the services exist.
    DBHelper* dbHelper() const { return databaseHelper; }
    // The server's agent record (-1) of the network caller.
    NetCaller::Agent* serverAgentRecord() const { return serverAgent; }
    // The "Server Configuration" object; only while connected, after the
    // configuration has loaded.
    Config* getConfig();

    // The interval of the keep-alive (tests shorten it).
    void setKeepAliveInterval(uint32_t milliseconds) { keepAliveDelay = milliseconds; }
    // The version this client compares the server's with.
    void setClientVersion(const string& text) { clientVersion = text; }

protected:
    virtual AMirror* createRootMirror();
    virtual void onDisconnect();
    virtual void onConnected();
    virtual void createServices();
    void setState(SessionState state, const string& text);
    // Loads the mirrors after login; a subclass adds its own in onConnected.
    MirrorRefresher* mirrorRefresher() const { return refresher; }

private:
    void onResolved(CallReply* reply);
    void connectAndLogin();
    void onLoginReply(const Message& reply);
    void onRootListLoaded(IEvent* event);
    void checkVersion(IEvent* event);
    void sendKeepAlive();
    void onKeepAliveReply();
    void onConnectionClosed(const string& text);
    // Stores the state now and reports it from a zero-delay timer.
    void deferState(SessionState state, const string& text);
    // "Session %p:%u:%s: " on the debug log.
    ostream& log() const;

    RefPtr<MessageSwitch> link;
    RefPtr<MirrorChannel> channel;
    RefPtr<MirrorRegistry> mirrors;
    RefPtr<NetCaller> caller;
    RefPtr<NetCaller::Agent> serverAgent;
    RefPtr<DBHelper> databaseHelper;
    RefPtr<Timer> keepAliveTimer;
    RefPtr<Timer> stateTimer;
    RefPtr<ServerEntry> entry;
    uint32_t address;
    string version;
    RefPtr<VeskMessenger> messenger;
    RefPtr<MirrorRefresher> refresher;
    SessionState currentState;
    string currentText;
    StateCallback stateCallback;
    RefPtr<PendingReply> controlRequest;
    RefPtr<CallReply> resolverCall;
    // Keep-alives sent since the last reply to one.
    unsigned unansweredKeepAlives;
    uint32_t keepAliveDelay;
    string clientVersion;
};

