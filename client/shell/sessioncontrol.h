#pragma once
// What the main window does with its session, apart from the window: it
// connects at start and from the server list, shows the session's state in
// the title and the status line, offers the server list while
// disconnected, connects again 3,000 ms after a lost connection, handles a
// version mismatch (an update to an older version than this one, or to
// one whose update failed, only when the user says so), and asks before a
// disconnect that would cut a transfer short. It follows the session's
// state callback; the window it drives is a SessionControlView.
//
// An update's outcome is kept in the settings (UpdateState): the version an
// update installs is written down before the restarts; a start of another
// version finds that the update failed (the old version came back). That
// version is then fetched again only when the user says so, until the
// server names another one.

#include "base/request.h"
#include "base/timerslot.h"
#include "client/session/clientsession.h"
#include "client/shell/serverlist.h"
#include "client/shell/shellsettings.h"
#include "core/refptr.h"
#include "core/text.h"

class StatusEvent;

class SessionControlView : public RefCounted {
public:
    enum StatusField { clientTraffic = 0, serverTraffic = 1, sessionState = 2 };

    virtual void setTitle(const string& title) {}
    virtual void setStatusText(const string& text, StatusField field) {}
    virtual void enableDisconnect(bool enabled) {}
    virtual void showServerList(bool shown) {}
    virtual void setTrayStatus(uint32_t status) {}
    // Opens the update to the server's version.
    virtual void openUpdate(const string& version) {}
    // The session connected (each time it does).
    virtual void sessionConnected() {}
    // A Yes/No question; the answer comes later through `answer` (true for
    // Yes). Answers a handle: letting go of it closes the question.
    [[nodiscard]] virtual RefPtr<Request> askQuestion(const string& title, const string& text, const function<void(bool)>& answer) {
        return nullptr;
    }
    // The frame is closing: write the settings and end the loop.
    virtual void closeProgram() {}
    // Writes the settings file now (the update's state must be on disk
    // before the restarts).
    virtual void writeSettings() {}
    // A lost connection took the session's windows along: the user is told
    // in a way that stays until read, every window named.
    virtual void tellClosedWindows(const string& reason, const vector<string>& titles) {}
};

// "not connected" or "user@address" (the user and "@" only with a user
// name), then " - The Vesk " and the version.
string makeTitle(bool connected, const string& user, const string& address, const string& version);

class SessionControl : public RefCounted {
public:
    static const uint32_t reconnectDelay = 3000;
    // How often the client's traffic rates are measured and shown.
    static const uint32_t trafficInterval = 3000;

    SessionControl(SessionControlView* view, ClientSession* session, ShellSettings* settings,
                   const string& version);
    ~SessionControl() override;

    // After the settings loaded: with autoConnect (or a server of the
    // command line), connects; otherwise shows the server list.
    void start();
    // Connects when the server list asks for it: with the preferred server
    // of the command line (once) in place of the default entry.
    void connectIfRequested();
    // The server list pane's Connect.
    void connectRequested();
    void onDisconnectCommand();
    // The frame is being closed: disconnect (asking first when a transfer
    // runs), then closeProgram.
    void onClose();
    void setPreferredServer(ServerEntry* entry) { preferred = entry; }
    // The update is about to start the first update step for the version:
    // written down at once.
    void updateInstalling(const string& version);
    // The update's first step never ran: this version goes on,
    // disconnected, and says why.
    void updateFailed(const string& version, const string& reason);
    // The window is gone: no more states, reconnects nor traffic.
    void stop();

    ClientSession* session() const { return current; }
    bool reconnectPending() const { return reconnectTimer.pending(); }

    // The steps, public for the tests.
    void onStateChanged(SessionState state);
    void onReconnectTimer();
    void showDisconnected();
    void finishDisconnect();

private:
    // Carries the session's state reports to the control while it lives
    // and has not stopped; the session keeps it past both.
    struct StateLink : RefCounted {
        SessionControl* control = nullptr;
    };

    void onStatusChanged(StatusEvent* event);
    void onProgressChanged(IEvent* event);
    void subscribeOnce();
    // At start: an update to another version than this one that never
    // connected has failed.
    void settleUpdate();
    // A text that stays in the status line while disconnected (the poll
    // would put the session's own text over it).
    void showIdleNotice(const string& text);
    // Field 0: the process's receive and send rates, measured anew.
    void showClientTraffic();
    // Field 2 while a reconnect waits: the state's text and the seconds
    // left before the next attempt.
    void showReconnectCountdown();

    RefPtr<SessionControlView> view;
    RefPtr<ClientSession> current;
    ShellSettings* settings;
    string version;
    RefPtr<ServerEntry> preferred;
    // The server of the last connect, which a retry goes to.
    RefPtr<ServerEntry> target;
    // The reconnect timer asks for this connect.
    bool retrying = false;
    RefPtr<StateLink> link;
    TimerSlot trafficTimer;
    TimerSlot reconnectTimer;
    TimerSlot countdownTimer;
    uint64_t reconnectDue;
    string lostText;
    RefPtr<Request> versionQuestion;
    RefPtr<Request> disconnectQuestion;
    RefPtr<Subscription> statusSubscription;
    RefPtr<Subscription> progressSubscription;
    RefPtr<ProgressRegistry> watchedProgress;
    string versionRequired;
    string idleNotice;
    bool armed;
    bool connectedHandled;
    bool closing;
    bool serverListShown;
    // False once stopped, or once the update took over the session.
    bool following;
    uint32_t trayStatus;
};
