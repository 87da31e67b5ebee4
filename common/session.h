#pragma once
// The client's link to one monitoring server: resolves the saved server's
// address (the hosts file first, then DNS), opens a plain or TLS
// connection, stacks the messenger and the message switch on it, logs in,
// loads the root list and the "Server Configuration", checks the server's
// version and keeps the link alive. Every change of state goes to one
// state callback.
//
// The link is watched from the connect on: anything from the server (a
// message, or the bytes of one still arriving) shows that it is alive, and
// after the login a keep-alive goes out every interval. A server that sends
// nothing for keepAliveLimit intervals in a row ends the session ("server
// not responding"). The login and the mirrors' subscribe and page requests
// have a time limit of their own, so that one lost reply cannot leave the
// session getting stuff for good.
//
// State reports made from inside connect and disconnect are deferred through
// a zero-delay timer, so the caller's callback never runs inside its own
// call; reports made from network callbacks are immediate.
#include "base/function.h"
#include "base/message.h"
#include "base/timerslot.h"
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
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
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
    // Intervals in a row without any message from the server that the link
    // survives; the next one ends it.
    static const unsigned keepAliveLimit = 2;
    static const uint32_t resolveTimeout = 10000;
    // The default time limit of the login and of the mirrors' subscribe and
    // page requests: generous, since a loaded server may answer late.
    static const uint32_t requestTimeLimit = 120000;

    Session();
    ~Session() override;

    void connect(ServerEntry* entry, const StateCallback& callback);
    void disconnect();
    // Null (and the callback is never called) without a link.
    [[nodiscard]] RefPtr<PendingReply> request(Message& message, const ReplyCallback& callback);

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
    // The "Server Configuration" object; only while connected, after the
    // configuration has loaded.
    Config* getConfig();

    // The interval of the keep-alive (tests shorten it).
    // Takes effect at once: a running interval starts again with the new length.
    void setKeepAliveInterval(uint32_t milliseconds);
    // The time limit of the login and of the mirrors' requests, for the
    // next connect (0: none).
    void setRequestTimeLimit(uint32_t milliseconds) { requestLimit = milliseconds; }
    uint32_t requestTimeLimitSetting() const { return requestLimit; }
    // The version this client compares the server's with.
    void setClientVersion(const string& text) { clientVersion = text; }

protected:
    virtual RefPtr<AMirror> createRootMirror();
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
    // The watch of the link: every interval from the connect on.
    void watchLink();
    void onLoginTimeout();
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
    TimerSlot keepAliveTimer;
    TimerSlot loginTimer;
    TimerSlot stateTimer;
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
    // Intervals in a row without anything from the server; the messages
    // and bytes counted at the last look; whether the login was answered
    // (keep-alives go out only then).
    unsigned silentIntervals;
    uint64_t messagesSeen;
    bool loggedIn;
    uint32_t keepAliveDelay;
    uint32_t requestLimit;
    string clientVersion;
};

